#include "records/CPastoreo.h"

#include "core/basFuncionesConsultas.h"
#include "core/EscritorTabla.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"
#include "records/CGraviloGps.h"
#include "records/RegistroComun.h"

#include <QHash>

#include <algorithm>

using namespace registro;

namespace {
const QString kModulo = QStringLiteral("CPastoreo");
const QString kPastoreo = QStringLiteral("Pastoreo");
constexpr int kTablaPastoreo = 92;

QDate fechaDe(const QVariant& v)
{
    return db::toDateTime(v).date();
}

// Rows of the animal whose entry falls on the day, whatever time was stored.
const QString kEntradaEnDia = QStringLiteral("IDAnimal = ? AND FechaEntrada >= ? AND FechaEntrada < ?");
}  // namespace

CPastoreo::CPastoreo(std::shared_ptr<db::Connection> conexion) : m_conexion(std::move(conexion)) {}

std::shared_ptr<db::Connection> CPastoreo::conexion() const
{
    return m_conexion ? m_conexion : ConexionFinca();
}

// ---- Writers on the caller's connection ------------------------------------

qint64 CPastoreo::AbrirEstancia(db::Connection& c, qint32 idPotrero, qint32 idAnimal, const QDate& dia)
{
    return EscritorTabla::Guardar(c, kPastoreo,
                                  {{QStringLiteral("IDPotrero"), idPotrero},
                                   {QStringLiteral("IDAnimal"), idAnimal},
                                   {QStringLiteral("FechaEntrada"), dia}},
                                  {{QStringLiteral("FechaSalida"), QVariant()}},
                                  QStringLiteral("IDPotrero = ? AND ") + kEntradaEnDia,
                                  {idPotrero, idAnimal, dia, DiaSiguiente(dia)});
}

qint64 CPastoreo::BorrarPosterioresA(db::Connection& c, qint32 idAnimal, const QDate& dia)
{
    return basFunciones::EliminarConRegistro(c.shared_from_this(), kTablaPastoreo,
                                             QStringLiteral("IDAnimal = ? AND FechaEntrada >= ?"), {idAnimal, dia});
}

qint64 CPastoreo::BorrarAbiertas(db::Connection& c, qint32 idAnimal)
{
    return basFunciones::EliminarConRegistro(c.shared_from_this(), kTablaPastoreo,
                                             QStringLiteral("IDAnimal = ? AND FechaSalida IS NULL"), {idAnimal});
}

qint64 CPastoreo::Revivir(db::Connection& c, qint32 idAnimal)
{
    const QDate ultimo = UltimoTraslado(c, idAnimal);
    if (!ultimo.isValid())
        return 0;
    return EscritorTabla::Actualizar(c, kPastoreo, {{QStringLiteral("FechaSalida"), QVariant()}}, kEntradaEnDia,
                                     {idAnimal, ultimo, DiaSiguiente(ultimo)});
}

qint64 CPastoreo::CerrarAbiertas(db::Connection& c, qint32 idAnimal, const QDate& dia)
{
    return EscritorTabla::Actualizar(c, kPastoreo, {{QStringLiteral("FechaSalida"), dia}},
                                     QStringLiteral("IDAnimal = ? AND FechaSalida IS NULL"), {idAnimal});
}

void CPastoreo::RegistrarEntrada(db::Connection& c, qint32 idAnimal, qint32 idPotrero, const QDate& dia)
{
    db::Transaction t(c.shared_from_this());
    BorrarPosterioresA(c, idAnimal, dia);
    BorrarAbiertas(c, idAnimal);
    AbrirEstancia(c, idPotrero, idAnimal, dia);
    t.commit();
}

void CPastoreo::RegistrarSalida(db::Connection& c, qint32 idAnimal, const QDate& dia)
{
    db::Transaction t(c.shared_from_this());
    BorrarPosterioresA(c, idAnimal, dia);
    Revivir(c, idAnimal);
    CerrarAbiertas(c, idAnimal, dia);
    t.commit();
}

void CPastoreo::Trasladar(db::Connection& c, qint32 idAnimal, qint32 idPotrero, const QDate& dia)
{
    db::Transaction t(c.shared_from_this());
    CerrarAbiertas(c, idAnimal, dia);
    AbrirEstancia(c, idPotrero, idAnimal, dia);
    t.commit();
}

void CPastoreo::TrasladarDesde(db::Connection& c, qint32 idAnimal, qint32 origen, qint32 destino, const QDate& dia)
{
    db::Transaction t(c.shared_from_this());
    EscritorTabla::Actualizar(c, kPastoreo, {{QStringLiteral("FechaSalida"), dia}},
                              QStringLiteral("IDAnimal = ? AND IDPotrero = ? AND FechaSalida IS NULL AND FechaEntrada < ?"),
                              {idAnimal, origen, DiaSiguiente(dia)});
    AbrirEstancia(c, destino, idAnimal, dia);
    t.commit();
}

void CPastoreo::CorregirEstancia(db::Connection& c, qint64 rowid, qint32 idPotrero, const QDate& dia)
{
    EscritorTabla::Actualizar(c, kPastoreo,
                              {{QStringLiteral("IDPotrero"), idPotrero},
                               {QStringLiteral("FechaEntrada"), dia},
                               {QStringLiteral("FechaSalida"), QVariant()}},
                              QStringLiteral("rowid = ?"), {rowid});
}

qint64 CPastoreo::EscribirEstancia(db::Connection& c, qint64 rowid, qint32 idPotrero, qint32 idAnimal,
                                   const QDate& entrada, const QDate& salida)
{
    const EscritorTabla::Valores v{{QStringLiteral("IDPotrero"), idPotrero},
                                   {QStringLiteral("IDAnimal"), idAnimal},
                                   {QStringLiteral("FechaEntrada"), entrada},
                                   {QStringLiteral("FechaSalida"), salida.isValid() ? QVariant(salida) : QVariant()}};
    if (rowid == 0)
        return EscritorTabla::Insertar(c, kPastoreo, v);
    EscritorTabla::Actualizar(c, kPastoreo, v, QStringLiteral("rowid = ?"), {rowid});
    return rowid;
}

qint64 CPastoreo::ReabrirEstancia(db::Connection& c, qint32 idPotrero, qint32 idAnimal, const QDate& entrada)
{
    return EscritorTabla::Actualizar(c, kPastoreo, {{QStringLiteral("FechaSalida"), QVariant()}},
                                     QStringLiteral("IDPotrero = ? AND ") + kEntradaEnDia,
                                     {idPotrero, idAnimal, entrada, DiaSiguiente(entrada)});
}

void CPastoreo::BorrarEstancia(db::Connection& c, qint64 rowid)
{
    EscritorTabla::Borrar(c, kPastoreo, QStringLiteral("rowid = ?"), {rowid});
}

qint64 CPastoreo::CambiarEntrada(db::Connection& c, qint32 idAnimal, const QDate& anterior, const QDate& nueva)
{
    if (anterior.isValid())
        return EscritorTabla::Actualizar(c, kPastoreo, {{QStringLiteral("FechaEntrada"), nueva}}, kEntradaEnDia,
                                         {idAnimal, anterior, DiaSiguiente(anterior)});
    return EscritorTabla::Actualizar(c, kPastoreo, {{QStringLiteral("FechaEntrada"), nueva}},
                                     QStringLiteral("IDAnimal = ? AND FechaEntrada IS NULL"), {idAnimal});
}

qint64 CPastoreo::CambiarEntradaDelDia(db::Connection& c, qint32 idAnimal, const QDate& anterior, const QDate& nueva)
{
    return EscritorTabla::Actualizar(c, kPastoreo, {{QStringLiteral("FechaEntrada"), nueva}},
                                     kEntradaEnDia + QStringLiteral(" AND (length(FechaEntrada) = 10 OR time(FechaEntrada) = '00:00:00')"),
                                     {idAnimal, anterior, DiaSiguiente(anterior)});
}

qint64 CPastoreo::CambiarEntradaDelMomento(db::Connection& c, qint32 idAnimal, const QVariant& anterior, const QDate& nueva)
{
    if (anterior.isNull())
        return CambiarEntrada(c, idAnimal, QDate(), nueva);
    const QDate dia = db::toDateTime(anterior).date();
    if (!dia.isValid())
        return EscritorTabla::Actualizar(c, kPastoreo, {{QStringLiteral("FechaEntrada"), nueva}},
                                         QStringLiteral("IDAnimal = ? AND FechaEntrada = ?"), {idAnimal, anterior});
    // The day's range keeps the animal's index; one moment in either of its
    // stored forms ("2023-01-10" and "2023-01-10 00:00:00") is the same.
    return EscritorTabla::Actualizar(c, kPastoreo, {{QStringLiteral("FechaEntrada"), nueva}},
                                     kEntradaEnDia + QStringLiteral(" AND julianday(FechaEntrada) = julianday(?)"),
                                     {idAnimal, dia, DiaSiguiente(dia), anterior});
}

void CPastoreo::CambiarSalida(db::Connection& c, qint32 idAnimal, const QDate& anterior, const QDate& nueva)
{
    EscritorTabla::Actualizar(c, kPastoreo, {{QStringLiteral("FechaSalida"), nueva.isValid() ? QVariant(nueva) : QVariant()}},
                              QStringLiteral("IDAnimal = ? AND FechaSalida >= ? AND FechaSalida < ?"),
                              {idAnimal, anterior, DiaSiguiente(anterior)});
}

QDate CPastoreo::UltimoTraslado(db::Connection& c, qint32 idAnimal)
{
    return fechaDe(c.scalar(QStringLiteral("SELECT MAX(FechaEntrada) FROM Pastoreo WHERE IDAnimal = ?"), {idAnimal}));
}

qint32 CPastoreo::PotreroEnFecha(db::Connection& c, qint32 idAnimal, const QDate& dia)
{
    const QVariant v = c.scalar(QStringLiteral("SELECT IDPotrero FROM Pastoreo WHERE IDAnimal = ? AND FechaEntrada < ? "
                                               "AND (FechaSalida IS NULL OR FechaSalida >= ?) "
                                               "ORDER BY FechaEntrada DESC, rowid DESC LIMIT 1"),
                                {idAnimal, DiaSiguiente(dia), DiaSiguiente(dia)});
    return v.isNull() ? 0 : v.toInt();
}

// ---- The object's operations -----------------------------------------------

void CPastoreo::Init(qint32 idPotrero, qint32 idAnimal, const QString& fechaEntrada)
{
    IDPotrero = idPotrero;
    IDAnimal = idAnimal;
    FechaEntrada = fechaEntrada;
    Atrapar(QStringLiteral("Init"), kModulo, [&] {
        auto c = conexion();
        db::Statement st = c->prepare(QStringLiteral("SELECT IDPotrero, IDAnimal, FechaEntrada, FechaSalida, Modificado, "
                                                     "Creado, GuidPastoreo FROM Pastoreo WHERE IDAnimal = ? "
                                                     "ORDER BY FechaEntrada, rowid LIMIT 1"));
        st.bind(1, idAnimal);
        if (!st.next())
            return;
        IDPotrero = st.value(0).isNull() ? -1 : st.value(0).toInt();
        IDAnimal = st.value(1).isNull() ? -1 : st.value(1).toInt();
        FechaEntrada = TextoFecha(fechaDe(st.value(2)));
        FechaSalida = TextoFecha(fechaDe(st.value(3)));
        Modificado = db::dateTimeText(db::toDateTime(st.value(4)));
        Creado = db::dateTimeText(db::toDateTime(st.value(5)));
        GuidPastoreo = st.value(6).toString();
    });
}

bool CPastoreo::EliminarPastoreosPosterioresA(qint32 idAnimal, const QDate& dia)
{
    return dia.isValid()
           && Atrapar(QStringLiteral("EliminarPastoreosPosterioresA"), kModulo,
                      [&] { BorrarPosterioresA(*conexion(), idAnimal, dia); });
}

bool CPastoreo::EliminarPastoreosActual(qint32 idAnimal)
{
    return Atrapar(QStringLiteral("EliminarPastoreosActual"), kModulo, [&] { BorrarAbiertas(*conexion(), idAnimal); });
}

bool CPastoreo::Guardar()
{
    const auto entrada = LeerFecha(FechaEntrada);
    if (!entrada)
        return false;
    const auto salida = LeerFecha(FechaSalida);
    return Atrapar(QStringLiteral("Guardar"), kModulo, [&] {
        auto c = conexion();
        db::Transaction t(c);
        EscritorTabla::Valores valores;
        if (salida)
            valores.emplace_back(QStringLiteral("FechaSalida"), *salida);
        else
            valores.emplace_back(QStringLiteral("FechaEntrada"), *entrada);
        EscritorTabla::Guardar(*c, kPastoreo,
                               {{QStringLiteral("IDPotrero"), IDPotrero},
                                {QStringLiteral("IDAnimal"), IDAnimal},
                                {QStringLiteral("FechaEntrada"), *entrada}},
                               valores, QStringLiteral("IDPotrero = ? AND ") + kEntradaEnDia,
                               {IDPotrero, IDAnimal, *entrada, DiaSiguiente(*entrada)});
        t.commit();
    });
}

std::vector<qint32> CPastoreo::ObtenerPotrerosConAnimales()
{
    std::vector<qint32> r;
    Atrapar(QStringLiteral("ObtenerPotrerosConAnimales"), kModulo, [&] {
        db::Statement st = conexion()->prepare(
            QStringLiteral("SELECT DISTINCT IDPotrero FROM Pastoreo WHERE FechaSalida IS NULL ORDER BY IDPotrero"));
        while (st.next())
            r.push_back(st.value(0).toInt());
    });
    return r;
}

std::vector<qint32> CPastoreo::ObtenerPotrerosConAnimalesEnFecha(const QDate& dia)
{
    std::vector<qint32> r;
    Atrapar(QStringLiteral("ObtenerPotrerosConAnimalesEnFecha"), kModulo, [&] {
        db::Statement st = conexion()->prepare(
            QStringLiteral("SELECT DISTINCT IDPotrero FROM Pastoreo WHERE FechaEntrada < ? "
                           "AND (FechaSalida IS NULL OR FechaSalida >= ?) ORDER BY IDPotrero"));
        st.bind(1, DiaSiguiente(dia));
        st.bind(2, DiaSiguiente(dia));
        while (st.next())
            r.push_back(st.value(0).toInt());
    });
    if (r.empty())
        r.push_back(0);
    return r;
}

qint32 CPastoreo::LocalizacionEnFecha(qint32 idAnimal, const QDate& dia)
{
    qint32 r = 0;
    Atrapar(QStringLiteral("LocalizacionEnFecha"), kModulo, [&] { r = PotreroEnFecha(*conexion(), idAnimal, dia); });
    return r;
}

qint32 CPastoreo::localizacionActual(qint32 idAnimal)
{
    qint32 r = 0;
    Atrapar(QStringLiteral("localizacionActual"), kModulo, [&] {
        const QVariant v = conexion()->scalar(
            QStringLiteral("SELECT IDPotrero FROM Pastoreo WHERE IDAnimal = ? AND FechaSalida IS NULL "
                           "ORDER BY FechaEntrada DESC, rowid DESC LIMIT 1"),
            {idAnimal});
        r = v.isNull() ? 0 : v.toInt();
    });
    return r;
}

QString CPastoreo::LocalizacionFechaProyeccion(qint32 idAnimal)
{
    const QDate proyeccion = basFunciones::ObtenerFechasListados().Proyeccion;
    const qint32 potrero = LocalizacionEnFecha(idAnimal, proyeccion.isValid() ? proyeccion : FechaCero());
    QString r;
    Atrapar(QStringLiteral("LocalizacionFechaProyeccion"), kModulo, [&] {
        r = basFunciones::NombreDeCodigo(*conexion(), QStringLiteral("Potreros"), QStringLiteral("IDPotrero"),
                                         QStringLiteral("Nombre"), potrero)
                .toString();
    });
    return r;
}

void CPastoreo::SacarAnimalPotreroActual(qint32 idAnimal, const QDate& dia)
{
    Atrapar(QStringLiteral("SacarAnimalPotreroActual"), kModulo, [&] { CerrarAbiertas(*conexion(), idAnimal, dia); });
}

QString CPastoreo::RevivirPastoreo(qint32 idAnimal)
{
    Atrapar(QStringLiteral("RevivirPastoreo"), kModulo, [&] { Revivir(*conexion(), idAnimal); });
    return {};
}

// ---- Moves -----------------------------------------------------------------

bool CPastoreo::BuscarSiGrupal(qint32 idAnimal)
{
    bool r = false;
    Atrapar(QStringLiteral("BuscarSiGrupal"), kModulo, [&] {
        r = !conexion()
                 ->scalar(QStringLiteral("SELECT 1 FROM GraviloImei a INNER JOIN TipoDispositivo b "
                                         "ON b.IDTipoDispositivo = a.TipoDispositivo "
                                         "WHERE a.IDAnimal = ? AND b.Grupal <> 0 LIMIT 1"),
                          {idAnimal})
                 .isNull();
    });
    return r;
}

QString CPastoreo::MoverAnimalPotrero(qint32 idAnimal, qint32 idPotrero, QDate& dia)
{
    QString log;
    const bool grupal = BuscarSiGrupal(idAnimal);
    auto c = conexion();
    struct Fila {
        qint32 animal;
        QString nombre;
        QDate entrada;
        QString nomJaula;
    };
    std::vector<Fila> filas;
    qint32 origen = 0;
    const bool leido = Atrapar(QStringLiteral("MoverAnimalPotrero"), kModulo, [&] {
        filas.clear();
        const QVariant estancia = c->scalar(
            QStringLiteral("SELECT IDPotrero FROM Pastoreo WHERE IDAnimal = ? AND FechaEntrada < ? "
                           "AND (FechaSalida IS NULL OR FechaSalida >= ?) ORDER BY FechaEntrada DESC, rowid DESC LIMIT 1"),
            {idAnimal, DiaSiguiente(dia), DiaSiguiente(dia)});
        if (estancia.isNull())
            return;
        origen = estancia.toInt();
        db::Statement st = c->prepare(
            QStringLiteral("SELECT DISTINCT IDAnimal, Nombre, FechaEntrada, NomJaula FROM cns_PastoreoGalpon "
                           "WHERE (IDJaula = ?1 OR IDCorral = ?1 OR IDGalpon = ?1 OR IDGranja = ?1) "
                           "AND FechaEntrada < ?2 AND (FechaSalida IS NULL OR FechaSalida >= ?2) %1 "
                           "ORDER BY Nombre, IDAnimal")
                .arg(grupal ? QString() : QStringLiteral("AND IDAnimal = ?3")));
        st.bind(1, origen);
        st.bind(2, DiaSiguiente(dia));
        if (!grupal)
            st.bind(3, idAnimal);
        while (st.next())
            filas.push_back({st.value(0).toInt(), st.value(1).toString(), fechaDe(st.value(2)), st.value(3).toString()});
    });
    if (!leido)
        return log;
    const QString f = TextoFecha(dia);
    for (const Fila& fila : filas) {
        // A row's line is kept only once its change went through, so a retry
        // does not say it twice; leaving returns the log written so far.
        QString linea;
        const ResultadoPaso r = AtraparErrores(QStringLiteral("MoverAnimalPotrero"), kModulo, [&] {
            linea.clear();
            db::Transaction t(c);
            if (fila.entrada == dia) {
                if (origen != idPotrero) {
                    const qint64 n = EscritorTabla::Actualizar(
                        *c, kPastoreo, {{QStringLiteral("IDPotrero"), idPotrero}},
                        QStringLiteral("IDPotrero = ? AND ") + kEntradaEnDia,
                        {origen, fila.animal, dia, DiaSiguiente(dia)});
                    // A group member whose stay lies below the origin is not
                    // changed here, so nothing is said about it.
                    if (n > 0)
                        linea += QStringLiteral("Se actualizó la localización del animal ") + fila.nombre
                               + QStringLiteral(", del potrero ") + fila.nomJaula + QStringLiteral(", en la fecha ") + f
                               + QStringLiteral(".") + kCrLf;
                }
            } else if (const QDate ultimo = UltimoTraslado(*c, fila.animal); ultimo.isValid() && ultimo > dia) {
                linea += QStringLiteral("No se permite trasladar al animal ") + fila.nombre
                       + QStringLiteral(", cuya ultima fecha de traslado (") + TextoFecha(ultimo)
                       + QStringLiteral(") es superior a la fecha de traslado actual (") + f + QStringLiteral(").") + kCrLf;
            } else if (PotreroEnFecha(*c, fila.animal, dia) == idPotrero) {
                linea += QStringLiteral("La instalación origen y destino son la misma (") + fila.nomJaula
                       + QStringLiteral(") para el animal ") + fila.nombre + QStringLiteral(" y la fecha ") + f
                       + QStringLiteral(". Movimiento no permitido.") + kCrLf;
            } else {
                Trasladar(*c, fila.animal, idPotrero, dia);
            }
            t.commit();
        }, 1);
        if (r)
            log += linea;
        if (!r.siguio())
            break;
    }
    return log;
}

// ---- GPS moves and repair ---------------------------------------------------

std::vector<CPastoreo::Contorno> CPastoreo::leerContornos(db::Connection& c)
{
    std::vector<Contorno> r;
    QHash<qint32, std::size_t> indice;
    // Paddocks in stored order, inactive ones too, each with its vertices
    // in entry order.
    db::Statement st = c.prepare(QStringLiteral(
        "SELECT p.IDPotrero, v.Longitud, v.Latitud FROM Potreros p "
        "INNER JOIN PotreroPoligono v ON v.IDPotrero = p.IDPotrero "
        "WHERE p.IDPotrero <> 0 AND v.Longitud IS NOT NULL AND v.Latitud IS NOT NULL "
        "ORDER BY p.rowid, v.IDPotreroPoligono"));
    while (st.next()) {
        const qint32 id = st.value(0).toInt();
        auto it = indice.find(id);
        if (it == indice.end()) {
            it = indice.insert(id, r.size());
            r.push_back({id, {}});
        }
        r[*it].vertices.push_back({st.value(1).toDouble(), st.value(2).toDouble()});
    }
    return r;
}

qint32 CPastoreo::potreroPosicion(const std::vector<Contorno>& contornos, double longitud, double latitud) const
{
    const PuntoXY p{longitud, latitud};
    for (const Contorno& k : contornos) {
        if (k.vertices.size() < 2)
            continue;
        if (CPuntoEnPoligono::Clasificar(p, k.vertices) != CPuntoEnPoligono::Fuera)
            return k.idPotrero;
    }
    return -1;
}

qint32 CPastoreo::PotreroPosicion(double longitud, double latitud)
{
    qint32 r = -1;
    Atrapar(QStringLiteral("PotreroPosicion"), kModulo,
            [&] { r = potreroPosicion(leerContornos(*conexion()), longitud, latitud); });
    return r;
}

qint32 CPastoreo::mayorFrecuencia(db::Connection& c, const std::vector<Contorno>& contornos, qint32 idAnimal,
                                  const QString& dia) const
{
    // Counts kept in first-met order: on a tie the paddock met first wins.
    std::vector<std::pair<qint32, int>> cuenta;
    db::Statement st = c.prepare(
        QStringLiteral("SELECT Longitud, Latitud FROM GraviloGps WHERE IDAnimal = ? AND substr(FechaHora, 1, 10) = ? "
                       "AND Procesado = 0 ORDER BY FechaHora, IDGraviloGps"));
    st.bind(1, idAnimal);
    st.bind(2, dia);
    while (st.next()) {
        const qint32 p = potreroPosicion(contornos, st.value(0).toDouble(), st.value(1).toDouble());
        auto it = std::find_if(cuenta.begin(), cuenta.end(), [p](const auto& e) { return e.first == p; });
        if (it == cuenta.end())
            cuenta.emplace_back(p, 1);
        else
            ++it->second;
    }
    qint32 resultado = 0;
    int mejor = 0;
    for (const auto& [potrero, n] : cuenta)
        if (n > mejor) {
            mejor = n;
            resultado = potrero;
        }
    return resultado;
}

qint32 CPastoreo::ObtenerIdPotreroMayorFrecuenciaFecha(qint32 idAnimal, const QString& dia)
{
    qint32 r = 0;
    Atrapar(QStringLiteral("ObtenerIdPotreroMayorFrecuenciaFecha"), kModulo, [&] {
        auto c = conexion();
        r = mayorFrecuencia(*c, leerContornos(*c), idAnimal, dia);
    });
    return r;
}

QString CPastoreo::MoverAnimalesGPS()
{
    QString log;
    auto c = conexion();
    if (!c->hasTable(QStringLiteral("GraviloGps")))
        return log;
    std::vector<std::pair<qint32, QString>> pares;
    std::vector<Contorno> contornos;
    if (!Atrapar(QStringLiteral("MoverAnimalesGPS"), kModulo, [&] {
            pares.clear();
            contornos = leerContornos(*c);
            db::Statement st = c->prepare(
                QStringLiteral("SELECT DISTINCT IDAnimal, substr(FechaHora, 1, 10) AS Dia FROM GraviloGps "
                               "WHERE Procesado = 0 AND IDAnimal IS NOT NULL AND FechaHora IS NOT NULL "
                               "ORDER BY IDAnimal, Dia"));
            while (st.next())
                pares.emplace_back(st.value(0).toInt(), st.value(1).toString());
        }))
        return log;
    // Each animal-day's count, move and marking are steps of their own: going
    // on passes the failed one, leaving returns the log written so far.
    const QString nombre = QStringLiteral("MoverAnimalesGPS");
    for (const auto& [animal, dia] : pares) {
        qint32 p = 0;
        if (!AtraparErrores(nombre, kModulo, [&] { p = mayorFrecuencia(*c, contornos, animal, dia); }, 1).siguio())
            return log;
        if (p > 1) {
            QDate f = QDate::fromString(dia, Qt::ISODate);
            if (f.isValid()
                && !AtraparErrores(nombre, kModulo, [&] { log += MoverAnimalPotrero(animal, p, f) + kCrLf; }, 2).siguio())
                return log;
        }
        // Used whatever the move did: a refused day is not tried again.
        if (!AtraparErrores(nombre, kModulo, [&] { CGraviloGps::MarcarProcesados(*c, animal, dia); }, 3).siguio())
            return log;
    }
    return log;
}

QString CPastoreo::CorregirPastoreos()
{
    // The selection and each row's repair are steps of their own: going on
    // passes a failed row, leaving keeps the rows repaired so far.
    const QString nombre = QStringLiteral("CorregirPastoreos");
    auto c = conexion();
    struct Abierta {
        qint32 animal;
        QDate entrada;
    };
    std::vector<Abierta> abiertas;
    if (!Atrapar(nombre, kModulo, [&] {
            abiertas.clear();
            db::Statement st = c->prepare(QStringLiteral(
                "SELECT IDAnimal, FechaEntrada FROM Pastoreo WHERE FechaSalida IS NULL AND IDAnimal IN "
                "(SELECT IDAnimal FROM Pastoreo WHERE FechaSalida IS NULL GROUP BY IDAnimal HAVING COUNT(*) > 1) "
                "ORDER BY FechaEntrada, IDAnimal"));
            while (st.next())
                abiertas.push_back({st.value(0).toInt(), fechaDe(st.value(1))});
        }))
        return {};
    for (const Abierta& a : abiertas) {
        const ResultadoPaso r = AtraparErrores(nombre, kModulo, [&] {
            const QDate siguiente = fechaDe(c->scalar(
                QStringLiteral("SELECT MIN(FechaEntrada) FROM Pastoreo WHERE IDAnimal = ? AND FechaEntrada >= ?"),
                {a.animal, DiaSiguiente(a.entrada)}));
            if (!siguiente.isValid())
                return;
            // Only open stays: a closed one of the same day keeps its exit.
            EscritorTabla::Actualizar(*c, kPastoreo, {{QStringLiteral("FechaSalida"), siguiente}},
                                      kEntradaEnDia + QStringLiteral(" AND FechaSalida IS NULL"),
                                      {a.animal, a.entrada, DiaSiguiente(a.entrada)});
        }, 2);
        if (!r.siguio())
            break;
    }
    return {};
}

qint64 CPastoreo::CerrarAbiertasDe(db::Connection& c, const QString& tablaClaves, const QDate& dia)
{
    return EscritorTabla::Actualizar(c, kPastoreo, {{QStringLiteral("FechaSalida"), dia}},
                                     QStringLiteral("IDAnimal IN (SELECT id FROM %1) AND FechaSalida IS NULL")
                                         .arg(tablaClaves),
                                     {});
}
