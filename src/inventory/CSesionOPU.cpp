/*
 * Supplies the OPU synchronisation work with its lists, keeps the session header one field at a
 * time, and saves each recipient row together with the records that follow from it. The lists
 * share one reader, and Buscar turns typed text into a number from them. CrearReceptora and
 * Filas::Guardar each hold an outer transaction and run their delicate parts as named steps inside
 * it, so a failed step takes the whole recipient or row with it. Both place the female through
 * RegistrarPastoreo. Filas needs Potrero and Inicio set before Guardar, because they come from the
 * header and not from the row.
 */
#include "inventory/CSesionOPU.h"

#include "animals/EditorRazas.h"
#include "core/AtraparErrores.h"
#include "core/EscritorTabla.h"
#include "core/basFunciones.h"
#include "core/LectorNumero.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "records/CAnimal.h"
#include "records/CAnimalEntrada.h"
#include "records/CAnimalRaza.h"
#include "records/CCondicionCorporal.h"
#include "records/CListaHallazgos.h"
#include "records/CPalpacion.h"
#include "records/CParto.h"
#include "records/CPastoreo.h"

#include <functional>

namespace {

// Written both on the animal's card and on her entry, so the two give the same reason.
constexpr int kMotivoReceptora = 4;
constexpr int kParteOvarios = 0;
const QString kDesconocido = QStringLiteral("Desconocido");
// The escape stands for a plain question mark: the text is two of them, matched against
// NombreCorto in RazaDesconocida.
const QString kSinRazaCorta = QStringLiteral("?\?");

// Turns a text of blanks alone into a null, so an emptied grid cell and a cell never filled are
// treated alike. Other values, a zero included, pass unchanged.
QVariant nuloSiVacio(const QVariant& v)
{
    if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()))
        return {};
    return v;
}

// A step the synchronisation window names: it fails under its own name, a
// retry runs it again from its start, and any other answer undoes the
// recipient or the row it belongs to, told once (kCancelled).
void pasoPropio(db::Connection& c, const QString& procedimiento, const std::function<void()>& f)
{
    // The transaction opens inside the trapped function, so each attempt has its own and a retry
    // does not build on half of the one before.
    const ResultadoPaso r = AtraparErrores(procedimiento, QStringLiteral("frmSincronizacion"), [&] {
        db::Transaction paso(c.shared_from_this());
        f();
        paso.commit();
    });
    // The trap has swallowed the error by now. Throwing again is what keeps the caller from going
    // on to its own commit.
    if (!r)
        throw db::Error(db::err::kCancelled, QStringLiteral("No se completó ") + procedimiento + QLatin1Char('.'));
}

}  // namespace

// kFaltaSesion and kFaltaUbicacion each serve a direct write and the row check in
// Filas::Comprobar, so the user reads the same words either way.
const QString CSesionOPU::kFaltaSesion = QStringLiteral("Debe diligenciar el campo Sesión OPU");
const QString CSesionOPU::kFaltaUbicacion = QStringLiteral("Debe diligenciar el campo Ubicacion");
const QString CSesionOPU::kPreguntaAnimal = QStringLiteral("El animal no existe. Desea crearlo?.");
const QString CSesionOPU::kPreguntaHallazgo = QStringLiteral("El hallazgo digitado no existe. Desea crearlo?.");

CSesionOPU::CSesionOPU(db::Connection& c) : m_c(c) {}

// Expects the number in the first column and the text in the second. A null number reads 0 and a
// null text empty. The query's order is kept, and Buscar depends on it when texts repeat.
CSesionOPU::Lista CSesionOPU::lista(const QString& sql) const
{
    Lista l;
    db::Statement st = m_c.prepare(sql);
    while (st.next())
        l.push_back({st.value(0).toLongLong(), st.value(1).toString()});
    return l;
}

CSesionOPU::Lista CSesionOPU::Sesiones() const
{
    return lista(QStringLiteral("SELECT IDVitSesionOPU, IDSesionOPU FROM VitSesionOPU ORDER BY IDSesionOPU"));
}

CSesionOPU::Lista CSesionOPU::Tecnicos() const
{
    return lista(QStringLiteral("SELECT IDVitTecnico, Nombre FROM VitTecnico ORDER BY IDVitTecnico"));
}

CSesionOPU::Lista CSesionOPU::Protocolos() const
{
    return lista(QStringLiteral("SELECT IDVitProtocolo, Nombre FROM VitProtocolo ORDER BY Nombre"));
}

CSesionOPU::Lista CSesionOPU::Potreros() const
{
    // Every paddock, active or not, the root of all of them too.
    return lista(QStringLiteral("SELECT IDPotrero, Nombre FROM Potreros ORDER BY Nombre"));
}

CSesionOPU::Lista CSesionOPU::Hembras() const
{
    // -1 is the stored "yes" here. CrearReceptora writes the same two values, so a new recipient
    // appears the next time this list is read.
    return lista(QStringLiteral("SELECT IDAnimal, Nombre FROM Animales WHERE Sexo = -1 AND Presente = -1 ORDER BY Nombre"));
}

CSesionOPU::Lista CSesionOPU::Hallazgos() const
{
    return lista(QStringLiteral("SELECT IDHallazgo, Descripcion FROM ListaHallazgos ORDER BY Descripcion"));
}

std::optional<qint64> CSesionOPU::Buscar(const Lista& lista, const QString& texto)
{
    // Blanks at the ends aside, as typed otherwise (a tab is no blank).
    const QString buscado = basFunciones::Trim(texto).toUpper();
    // With "Lola" as 7 and "LOLA" as 9 in that order, " lola " gives 7: the first match wins. An
    // empty text matches only an entry whose own text is blank.
    for (const Item& i : lista)
        if (basFunciones::Trim(i.texto).toUpper() == buscado)
            return i.id;
    return std::nullopt;
}

std::optional<CSesionOPU::Sesion> CSesionOPU::LeerSesion(qint64 id) const
{
    db::Statement st = m_c.prepare(QStringLiteral("SELECT IDSesionOPU, IDVitTecnico, IDPotrero, IDVitProtocolo,"
                                                  " FechaSincronizacion FROM VitSesionOPU WHERE IDVitSesionOPU = ?"));
    st.bind(1, id);
    if (!st.next())
        return std::nullopt;
    Sesion s;
    s.id = id;
    s.codigo = st.value(0).toString();
    // Kept as variants so that a field never filled stays null instead of turning into number 0.
    s.tecnico = st.value(1);
    s.potrero = st.value(2);
    s.protocolo = st.value(3);
    const QVariant f = st.value(4);
    // The date may arrive as text with a time: "2024-03-05 00:00:00" is cut to its first ten
    // characters and read as 5 March 2024. Text that is no ISO date leaves inicio invalid, the
    // same as none.
    if (!f.isNull())
        s.inicio = f.typeId() == QMetaType::QDate ? f.toDate() : QDate::fromString(f.toString().left(10), Qt::ISODate);
    return s;
}

qint64 CSesionOPU::CrearSesion(const QString& codigo)
{
    return EscritorTabla::Insertar(m_c, QStringLiteral("VitSesionOPU"), {{QStringLiteral("IDSesionOPU"), basFunciones::Trim(codigo)}});
}

qint64 CSesionOPU::CrearTecnico(const QString& nombre)
{
    return EscritorTabla::Insertar(m_c, QStringLiteral("VitTecnico"), {{QStringLiteral("Nombre"), basFunciones::Trim(nombre)}});
}

qint64 CSesionOPU::CrearProtocolo(const QString& nombre)
{
    return EscritorTabla::Insertar(m_c, QStringLiteral("VitProtocolo"), {{QStringLiteral("Nombre"), basFunciones::Trim(nombre)}});
}

// Common path of the Poner methods. An update that touches no row means the session is gone, and
// it throws instead of losing the user's entry silently.
void CSesionOPU::poner(qint64 sesion, const QString& columna, const QVariant& valor)
{
    // The table is not synchronised, so the writer leaves Modificado to us.
    if (EscritorTabla::Actualizar(m_c, QStringLiteral("VitSesionOPU"), {{columna, valor}, {QStringLiteral("Modificado"), Reloj::Ahora()}},
                                  QStringLiteral("IDVitSesionOPU = ?"), {sesion})
        == 0)
        throw db::Error(db::err::kNoCurrentRecord, kFaltaSesion);
}

void CSesionOPU::PonerTecnico(qint64 sesion, qint64 tecnico)
{
    poner(sesion, QStringLiteral("IDVitTecnico"), tecnico);
}

void CSesionOPU::PonerPotrero(qint64 sesion, qint64 potrero)
{
    poner(sesion, QStringLiteral("IDPotrero"), potrero);
}

void CSesionOPU::PonerProtocolo(qint64 sesion, qint64 protocolo)
{
    poner(sesion, QStringLiteral("IDVitProtocolo"), protocolo);
}

void CSesionOPU::PonerInicio(qint64 sesion, const QDate& inicio)
{
    poner(sesion, QStringLiteral("FechaSincronizacion"), inicio);
}

// A start on 29 February 2024 gives 28 February 2022.
QDate CSesionOPU::Nacimiento(const QDate& inicio)
{
    // QDate::addMonths cuts the day to the length of the month it lands in.
    return inicio.addMonths(-24);
}

// Either name is enough, and the lowest number wins if several breeds match. When none does, the
// breed is inserted, inside the caller's breed step, so undoing that step removes it too.
qint64 CSesionOPU::RazaDesconocida()
{
    const QVariant raza = m_c.scalar(
        QStringLiteral("SELECT IDRaza FROM Razas WHERE Nombre = ? OR NombreCorto = ? ORDER BY IDRaza LIMIT 1"),
        {kDesconocido, kSinRazaCorta});
    if (!raza.isNull())
        return raza.toLongLong();
    return EditorRazas::Insertar(m_c, kDesconocido, kSinRazaCorta);
}

qint64 CSesionOPU::CrearReceptora(const QString& nombre, qint64 potrero, const QDate& inicio)
{
    // Refused before the transaction opens, so nothing has been written yet.
    if (potrero <= 0)
        throw db::Error(db::err::kOwnerRefused, kFaltaUbicacion);
    db::Transaction t(m_c.shared_from_this());
    CAnimal::InsertarFicha(m_c, {{QStringLiteral("Nombre"), nombre},
                                 {QStringLiteral("Sexo"), -1},
                                 {QStringLiteral("Nacimiento"), Nacimiento(inicio)},
                                 {QStringLiteral("IngresoSistema"), inicio},
                                 {QStringLiteral("FechaIngresoGranja"), inicio},
                                 {QStringLiteral("Presente"), -1},
                                 {QStringLiteral("Vivo"), -1},
                                 {QStringLiteral("MotivoDeIngreso"), kMotivoReceptora},
                                 {QStringLiteral("Comentarios"), QStringLiteral("Receptora")}});
    // The number the table gave this insert, never one read back by name.
    const qint64 id = m_c.lastInsertRowId();
    // The animal's number must be taken before this step, since RazaDesconocida may insert a breed
    // and change lastInsertRowId(). The breed sits in the first of four slots and both lists after
    // it carry their 1 in that same slot, which makes her wholly of that breed.
    pasoPropio(m_c, QStringLiteral("RegistrarRaza"), [&] {
        CAnimalRaza::Escribir(m_c, qint32(id), {double(RazaDesconocida()), 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0});
    });
    CAnimalEntrada::Insertar(m_c, {{QStringLiteral("Fecha"), inicio},
                                   {QStringLiteral("IDAnimal"), id},
                                   {QStringLiteral("IDMotivoEntrada"), kMotivoReceptora}});
    CParto::InsertarSiFalta(m_c, qint32(id), 0, QVariant());
    pasoPropio(m_c, QStringLiteral("RegistrarPastoreo"), [&] { RegistrarPastoreo(id, potrero, inicio); });
    // Any exception above skips this commit, so card, breed, entry, calving row and stay are kept
    // together or not at all.
    t.commit();
    return id;
}

qint64 CSesionOPU::CrearHallazgo(const QString& descripcion)
{
    return CListaHallazgos::Crear(m_c, descripcion, kParteOvarios);
}

bool CSesionOPU::RegistrarPastoreo(qint64 animal, qint64 potrero, const QDate& dia)
{
    // Newest stay first; date() drops the time, so only days are compared. The day is the first
    // parameter because it stands in the column list, ahead of the animal in the WHERE.
    db::Statement st = m_c.prepare(QStringLiteral("SELECT IDPotrero, date(FechaEntrada) > date(?) FROM Pastoreo"
                                                  " WHERE IDAnimal = ? AND FechaSalida IS NULL ORDER BY FechaEntrada DESC, rowid DESC"));
    st.bind(1, dia);
    st.bind(2, animal);
    bool hay = false;
    while (st.next()) {
        // `hay` is still false only on the first row, so just the newest open stay is compared
        // with the wanted paddock.
        if (!hay && st.value(0).toLongLong() == potrero)
            return false;
        hay = true;
        // With an open stay since 1 May in another paddock, 10 May moves her, 1 May does too
        // because equal days are not "after", and 20 April changes nothing. The loop ends before
        // the first write.
        if (st.value(1).toInt() != 0)
            return false;
    }
    if (hay)
        CPastoreo::CerrarAbiertas(m_c, qint32(animal), dia);
    CPastoreo::AbrirEstancia(m_c, qint32(potrero), qint32(animal), dia);
    return true;
}

void CSesionOPU::Filas::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    // Asked of ValorFinal with both the row and the edits, because `valores` alone may lack a
    // column the user did not touch.
    if (ValorFinal(c, fila, valores, QStringLiteral("IDVitSesionOPU")).toLongLong() <= 0)
        Rechazar(kFaltaSesion);
    if (ValorFinal(c, fila, valores, QStringLiteral("IDAnimal")).toLongLong() <= 0)
        Rechazar(QStringLiteral("Debe diligenciar el campo Receptora"));
    // A paddock never set converts to 0 and is refused here, as an unset start day is by the next
    // check.
    if (Potrero.toLongLong() <= 0)
        Rechazar(kFaltaUbicacion);
    if (!Inicio.isValid())
        Rechazar(QStringLiteral("Debe diligenciar el campo Inicio Sincronización"));
    // An empty score is allowed. A text must be readable by LectorNumero, because Guardar
    // dereferences that result without testing it again.
    const QVariant cc = nuloSiVacio(ValorFinal(c, fila, valores, QStringLiteral("CondicionCorporal")));
    if (!cc.isNull() && cc.typeId() == QMetaType::QString && !LectorNumero::Numero(cc.toString()))
        Rechazar(QStringLiteral("La condición corporal debe ser un número."));
}

qint64 CSesionOPU::Filas::Guardar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    Comprobar(c, fila, valores);
    db::Transaction t(c.shared_from_this());
    const qint64 animal = ValorFinal(c, fila, valores, QStringLiteral("IDAnimal")).toLongLong();
    // The answer is not used: when she stays where she is, the row is still saved.
    pasoPropio(c, QStringLiteral("RegistrarPastoreo"),
               [&] { CSesionOPU(c).RegistrarPastoreo(animal, Potrero.toLongLong(), Inicio); });
    CPalpacion::RegistrarOvarios(c, qint32(animal), Inicio,
                                 nuloSiVacio(ValorFinal(c, fila, valores, QStringLiteral("OvarioDerecho"))),
                                 nuloSiVacio(ValorFinal(c, fila, valores, QStringLiteral("OvarioIzquierdo"))));
    // `valores` is constant, and the score may have to be stored in another form than the one
    // typed.
    Valores escritos = valores;
    const QVariant cc = nuloSiVacio(ValorFinal(c, fila, valores, QStringLiteral("CondicionCorporal")));
    QVariant enLaFila;  // an emptied cell is no score, not a blank text
    if (!cc.isNull()) {
        // A typed "3" goes on as the number 3, both to the condition record and to the row.
        const double condicion =
            cc.typeId() == QMetaType::QString ? *LectorNumero::Numero(cc.toString()) : cc.toDouble();
        CCondicionCorporal::GuardarDelDia(c, qint32(animal), Inicio, condicion,
                                          CCondicionCorporal::CondicionDelDia::Actualizar);
        enLaFila = condicion;
    }
    // Replaces the score only if the column is among the edits; it is never added. Names are
    // compared without regard to case.
    for (auto& [columna, valor] : escritos)
        if (columna.compare(QStringLiteral("CondicionCorporal"), Qt::CaseInsensitive) == 0)
            valor = enLaFila;
    // The call is qualified to reach the base class; unqualified, it would call this method again.
    // The row is written last, and its failure also undoes the stay, check and condition.
    const qint64 clave = PropietarioFilas::Guardar(c, fila, escritos);
    t.commit();
    return clave;
}
