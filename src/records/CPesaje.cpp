#include "records/CPesaje.h"

#include "core/CParametrosVarios.h"
#include "core/EscritorTabla.h"
#include "core/Reloj.h"
#include "core/basFactories.h"
#include "core/db/Connection.h"
#include "core/db/Values.h"
#include "records/RegistroComun.h"
#include "records/UltimoEvento.h"

#include <QSet>

#include <cmath>
#include <optional>

using namespace registro;

namespace {

const QString kModulo = QStringLiteral("CPesaje");
const QString kTabla = QStringLiteral("Pesajes");
const QString kColumnas = QStringLiteral("IDAnimal, Fecha, Peso, Condicion, Modificado, Creado, GuidPesaje");

std::optional<QDate> fechaDe(const QVariant& v)
{
    const QDateTime dt = db::toDateTime(v);
    if (!dt.isValid())
        return std::nullopt;
    return dt.date();
}

// A setting read as a whole number, halves to even; nullopt when the row is
// missing or holds no number.
using Ajuste = std::optional<double> (*)(db::Connection&);

std::optional<qint64> parametroEntero(const IDataBase* base, Ajuste ajuste)
{
    std::optional<double> d;
    Atrapar(QStringLiteral("Parametro"), kModulo, [&] { d = ajuste(*Conexion(base)); });
    if (!d)
        return std::nullopt;
    return RedondearPar(*d);
}

}  // namespace

CPesaje::CPesaje() : m_db(basFactories::CrearDataBase(1)) {}

CPesaje::CPesaje(db::Connection& c) : m_db(BaseSobre(c.shared_from_this())) {}

void CPesaje::CargarPropiedades()
{
    if (m_db->Eof()) {
        m_db->CloseRecordset();
        return;
    }
    Cargar(m_db->Fields(QStringLiteral("IDAnimal")), IDAnimal);
    Cargar(m_db->Fields(QStringLiteral("Fecha")), Fecha);
    Cargar(m_db->Fields(QStringLiteral("Peso")), Peso);
    const auto condicion = m_db->Fields(QStringLiteral("Condicion"));
    if (!condicion.isNothing) {
        // An unscored weighing stays unscored when saved again.
        m_condicionConocida = !condicion.Value.isNull();
        m_condicion = condicion.Value.isNull() ? 0 : condicion.Value.toDouble();
    }
    Cargar(m_db->Fields(QStringLiteral("Modificado")), Modificado);
    Cargar(m_db->Fields(QStringLiteral("Creado")), Creado);
    Cargar(m_db->Fields(QStringLiteral("GuidPesaje")), GuidPesaje);
    m_db->CloseRecordset();
}

void CPesaje::Init(qint32 idAnimal, const QDate& fecha)
{
    IDAnimal = idAnimal;
    Fecha = TextoFecha(fecha);
    m_db->OpenRecordset(QStringLiteral("SELECT %1 FROM Pesajes WHERE IDAnimal = ? AND Fecha >= ? AND Fecha < ?").arg(kColumnas),
                        {idAnimal, fecha, DiaSiguiente(fecha)});
    CargarPropiedades();
}

void CPesaje::ObtenerUltimoPesaje(qint32 idAnimal, QDate& fecha)
{
    if (!fecha.isValid() || EsFechaCero(fecha))
        fecha = Reloj::Hoy();
    UltimoEvento::Evento pesaje;
    Atrapar(QStringLiteral("ObtenerUltimoPesaje"), kModulo, [&] {
        pesaje = UltimoEvento::UltimoPesaje(*Conexion(m_db.get()), idAnimal, UltimoEvento::Periodo::HastaElDia(fecha));
    });
    if (!pesaje)
        return;
    m_db->OpenRecordset(QStringLiteral("SELECT %1 FROM Pesajes WHERE rowid = ?").arg(kColumnas), {pesaje.fila});
    CargarPropiedades();
}

void CPesaje::ObtenerPesoNacimiento(qint32 idAnimal)
{
    m_db->OpenRecordset(QStringLiteral("SELECT %1 FROM Pesajes p WHERE p.IDAnimal = ? AND date(p.Fecha) = "
                                       "(SELECT date(a.Nacimiento) FROM Animales a WHERE a.IDAnimal = ?) LIMIT 1")
                            .arg(kColumnas),
                        {idAnimal, idAnimal});
    CargarPropiedades();
}

void CPesaje::ObtenerPesoDestete(qint32 idAnimal, const QDate& fecha)
{
    m_db->OpenRecordset(QStringLiteral("SELECT %1 FROM Pesajes p WHERE p.IDAnimal = ? AND date(p.Fecha) = "
                                       "(SELECT date(a.FechaDestete) FROM Animales a WHERE a.IDAnimal = ?) AND p.Fecha < ? LIMIT 1")
                            .arg(kColumnas),
                        {idAnimal, idAnimal, DiaSiguiente(fecha)});
    CargarPropiedades();
}

void CPesaje::PesoMasCercano(qint32 idAnimal, const QDate& fecha)
{
    const auto margen = parametroEntero(m_db.get(), &CParametrosVarios::MargenPesoAjustado);
    if (!margen)
        return;
    m_db->OpenRecordset(QStringLiteral("SELECT %1 FROM Pesajes WHERE IDAnimal = ? AND Fecha >= ? AND Fecha < ? "
                                       "ORDER BY abs(julianday(date(Fecha)) - julianday(?)) LIMIT 1")
                            .arg(kColumnas),
                        {idAnimal, fecha.addDays(-*margen), fecha.addDays(*margen + 1), fecha});
    CargarPropiedades();
}

std::unique_ptr<CPesaje> CPesaje::ObtenerPesajeMasCercano(qint32 idAnimal, const QDate& fecha)
{
    auto p = std::make_unique<CPesaje>(*Conexion(m_db.get()));
    p->PesoMasCercano(idAnimal, fecha);
    return p;
}

bool CPesaje::ValidarDatos()
{
    Error.clear();
    if (IDAnimal == 0)
        Error += QStringLiteral("Debe ingresar el animal.") + kCrLf;
    if (Fecha.isEmpty())
        Error += QStringLiteral("Debe ingresar la fecha.") + kCrLf;
    else if (!LeerFecha(Fecha))
        Error += QStringLiteral("Debe ingresar una fecha válida.") + kCrLf;
    if (!(Peso > 0) || Peso > 3000)
        Error += QStringLiteral("Peso inválido") + kCrLf;
    if (m_condicion > 6)
        Error += QStringLiteral("Condición corporal inválida") + kCrLf;
    return Error.isEmpty();
}

bool CPesaje::Guardar()
{
    const auto fecha = LeerFecha(Fecha);
    if (!fecha) {
        Error = QStringLiteral("Debe ingresar una fecha válida.") + kCrLf;
        return false;
    }
    return Atrapar(QStringLiteral("Guardar"), kModulo, [&] {
        auto c = Conexion(m_db.get());
        db::Transaction t(c);
        const QVariant rowid = c->scalar(
            QStringLiteral("SELECT rowid FROM Pesajes WHERE IDAnimal = ? AND Fecha >= ? AND Fecha < ? LIMIT 1"),
            {IDAnimal, *fecha, DiaSiguiente(*fecha)});
        if (rowid.isNull()) {
            EscritorTabla::Insertar(*c, kTabla,
                                    {{QStringLiteral("IDAnimal"), IDAnimal},
                                     {QStringLiteral("Fecha"), *fecha},
                                     {QStringLiteral("Peso"), Peso},
                                     {QStringLiteral("Condicion"), m_condicion}});
        } else {
            // An unknown condition leaves the stored one as it is.
            EscritorTabla::Valores v{{QStringLiteral("Peso"), Peso}};
            if (m_condicionConocida)
                v.emplace_back(QStringLiteral("Condicion"), m_condicion);
            EscritorTabla::Actualizar(*c, kTabla, v, QStringLiteral("rowid = ?"), {rowid});
        }
        t.commit();
    });
}

void CPesaje::RegistraPesaje(qint32 idAnimal, const QString& fecha, double peso)
{
    IDAnimal = idAnimal;
    Fecha = fecha;
    Peso = peso;
    Guardar();
}

double CPesaje::GananciaPesoEntrePesajes(const CPesaje& inicio, const CPesaje& fin)
{
    if (inicio.IDAnimal == 0 || fin.IDAnimal == 0)
        return 0;
    return fin.Peso - inicio.Peso;
}

double CPesaje::ObtenerPesoEntore(qint32 idAnimal, const QDate& fecha)
{
    const QVariant v = Escalar(m_db.get(),
                               QStringLiteral("SELECT MAX(Fecha) FROM CaloresServicios WHERE IDAnimal = ? AND "
                                              "EsServicio <> 0 AND EsEstacional <> 0 AND Fecha < ?"),
                               {idAnimal, fecha}, QStringLiteral("ObtenerPesoEntore"), kModulo);
    const auto servicio = fechaDe(v);
    if (!servicio)
        return 0;
    const auto p = ObtenerPesajeMasCercano(idAnimal, *servicio);
    return p->IDAnimal != 0 ? p->Peso : 0;
}

double CPesaje::ObtenerGananciaPesoNacDestete(qint32 idAnimal, const QDate& fecha)
{
    CPesaje inicio, fin;
    inicio.ObtenerPesoNacimiento(idAnimal);
    fin.ObtenerPesoDestete(idAnimal, fecha);
    return GananciaPesoEntrePesajes(inicio, fin);
}

double CPesaje::ObtenerGananciaPesoNacUltimo(qint32 idAnimal, const QDate& fecha)
{
    CPesaje inicio, fin;
    inicio.ObtenerPesoNacimiento(idAnimal);
    QDate f = fecha;
    fin.ObtenerUltimoPesaje(idAnimal, f);
    return GananciaPesoEntrePesajes(inicio, fin);
}

double CPesaje::ObtenerGananciaPesoDesteteUltimo(qint32 idAnimal, const QDate& fecha)
{
    CPesaje inicio, fin;
    inicio.ObtenerPesoDestete(idAnimal, fecha);
    QDate f = fecha;
    fin.ObtenerUltimoPesaje(idAnimal, f);
    return GananciaPesoEntrePesajes(inicio, fin);
}

double CPesaje::promedioCrias(const char* procedimiento, const char* columnaFecha, qint32 idAnimal, const QDate& fecha)
{
    const QVariant v = Escalar(m_db.get(),
                               QStringLiteral("SELECT AVG(p.Peso) FROM Pesajes p JOIN Animales a ON a.IDAnimal = p.IDAnimal "
                                              "WHERE (a.IDPadre = ? OR a.IDMadre = ?) AND date(p.Fecha) = date(a.%1) "
                                              "AND p.Fecha < ?")
                                   .arg(QLatin1String(columnaFecha)),
                               {idAnimal, idAnimal, fecha}, QString::fromLatin1(procedimiento), kModulo);
    if (v.isNull())
        return 0;
    return FormatoDecimales(v.toDouble(), 2).toDouble();
}

double CPesaje::ObtenerPesoPromedioCriasNacimiento(qint32 idAnimal, const QDate& fecha)
{
    return promedioCrias("ObtenerPesoPromedioCriasNacimiento", "Nacimiento", idAnimal, fecha);
}

double CPesaje::ObtenerPesoPromedioCriasDestete(qint32 idAnimal, const QDate& fecha)
{
    return promedioCrias("ObtenerPesoPromedioCriasDestete", "FechaDestete", idAnimal, fecha);
}

double CPesaje::ObtenerPesoAjustadoADias(qint32 idAnimal, const QDate& fecha, qint16 dias)
{
    const auto margen = parametroEntero(m_db.get(), &CParametrosVarios::MargenPesoAjustado);
    if (!margen)
        return 0;
    auto base = BaseSobre(Conexion(m_db.get()));
    base->OpenRecordset(QStringLiteral("SELECT Nacimiento, Sexo FROM Animales WHERE IDAnimal = ?"), {idAnimal});
    if (base->Eof())
        return 0;
    const auto nacimiento = fechaDe(base->Fields(QStringLiteral("Nacimiento")).Value);
    const QVariant sexo = base->Fields(QStringLiteral("Sexo")).Value;
    base->CloseRecordset();
    if (!nacimiento)
        return 0;

    double b = 0;
    const QVariant pesoNacimiento =
        Escalar(m_db.get(), QStringLiteral("SELECT Peso FROM Pesajes WHERE IDAnimal = ? AND Fecha >= ? AND Fecha < ? LIMIT 1"),
                {idAnimal, *nacimiento, DiaSiguiente(*nacimiento)}, QStringLiteral("ObtenerPesoAjustadoADias"), kModulo);
    if (!pesoNacimiento.isNull()) {
        b = pesoNacimiento.toDouble();
    } else {
        const bool macho = !sexo.isNull() && !sexo.toBool();
        const auto defecto =
            parametroEntero(m_db.get(), macho ? &CParametrosVarios::PesoNacimientoMachos : &CParametrosVarios::PesoNacimientoHembras);
        b = defecto ? double(*defecto) : 0;
    }

    const QDate objetivo = nacimiento->addDays(dias);
    base->OpenRecordset(QStringLiteral("SELECT Fecha, Peso FROM Pesajes WHERE IDAnimal = ? AND Fecha >= ? AND Fecha < ? "
                                       "AND Fecha < ? ORDER BY abs(julianday(date(Fecha)) - julianday(?)) LIMIT 1"),
                        {idAnimal, objetivo.addDays(-*margen), objetivo.addDays(*margen + 1), DiaSiguiente(fecha),
                         objetivo});
    if (base->Eof())
        return 0;
    const auto dia = fechaDe(base->Fields(QStringLiteral("Fecha")).Value);
    const double peso = base->Fields(QStringLiteral("Peso")).Value.toDouble();
    base->CloseRecordset();
    if (!dia)
        return 0;
    const qint64 transcurridos = nacimiento->daysTo(*dia);
    // A candidate on the birth day itself says nothing about growth.
    if (transcurridos <= 0)
        return 0;
    return FormatoDecimales((peso - b) / double(transcurridos) * dias + b, 2).toDouble();
}

QString CPesaje::GananciaPesoAcumulada(qint32 idAnimal, const QDate&)
{
    const QString guion = QStringLiteral("-");
    auto base = BaseSobre(Conexion(m_db.get()));
    base->OpenRecordset(QStringLiteral("SELECT u.UltimoPeso, u.FechaUltimoPesaje, a.Nacimiento, a.Sexo FROM sb_UltimoPesaje u "
                                       "JOIN Animales a ON a.IDAnimal = u.IDAnimal WHERE u.IDAnimal = ?"),
                        {idAnimal});
    if (base->Eof())
        return guion;
    const double w = base->Fields(0).Value.toDouble();
    const auto l = fechaDe(base->Fields(1).Value);
    const auto n = fechaDe(base->Fields(2).Value);
    const QVariant sexo = base->Fields(3).Value;
    base->CloseRecordset();
    if (!l || !n || *l == *n)
        return guion;

    const QVariant primera = Escalar(m_db.get(), QStringLiteral("SELECT MIN(Fecha) FROM Pesajes WHERE IDAnimal = ?"),
                                     {idAnimal}, QStringLiteral("GananciaPesoAcumulada"), kModulo);
    const auto f = fechaDe(primera);
    if (!f)
        return guion;
    const auto diasPrimerPeso = parametroEntero(m_db.get(), &CParametrosVarios::DiasPrimerPeso);
    double cifra = 0;
    if (diasPrimerPeso && n->daysTo(*f) < *diasPrimerPeso) {
        const qint64 dias = f->daysTo(*l);
        // The only weighing lies within the first days: no interval to divide by.
        if (dias <= 0)
            return guion;
        const double p1 =
            Escalar(m_db.get(), QStringLiteral("SELECT Peso FROM Pesajes WHERE IDAnimal = ? AND Fecha >= ? AND Fecha < ? LIMIT 1"),
                    {idAnimal, *f, DiaSiguiente(*f)}, QStringLiteral("GananciaPesoAcumulada"), kModulo)
                .toDouble();
        cifra = (w - p1) / double(dias);
    } else {
        const bool macho = !sexo.isNull() && !sexo.toBool();
        const auto d = parametroEntero(m_db.get(), macho ? &CParametrosVarios::PDefectoMachos : &CParametrosVarios::PDefectoHembras);
        if (!d)
            return guion;
        const qint64 dias = n->daysTo(*l);
        if (dias <= 0)
            return guion;
        cifra = (w - double(*d)) / double(dias);
    }
    if (!std::isfinite(cifra))
        return guion;
    return FormatoDecimales(cifra, 3);
}

// Writes of the entry rules

bool CPesaje::GuardarDelDia(db::Connection& c, qint32 idAnimal, const QDate& fecha, double peso, PesajeDelDia regla)
{
    const QString delDia = QStringLiteral("IDAnimal = ? AND substr(Fecha, 1, 10) = ?");
    const QVariantList params{idAnimal, db::dateText(fecha)};
    if (regla == PesajeDelDia::Actualizar) {
        EscritorTabla::Guardar(c, QStringLiteral("Pesajes"), {{QStringLiteral("IDAnimal"), idAnimal}, {QStringLiteral("Fecha"), fecha}},
                               {{QStringLiteral("Peso"), peso}}, delDia, params);
        return true;
    }
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM Pesajes WHERE ") + delDia, params).toLongLong() > 0)
        return false;
    EscritorTabla::Insertar(c, QStringLiteral("Pesajes"),
                            {{QStringLiteral("IDAnimal"), idAnimal}, {QStringLiteral("Fecha"), fecha}, {QStringLiteral("Peso"), peso}});
    return true;
}

namespace {

// An animal's day as one number; 0 for a text that is no "yyyy-MM-dd" day.
quint64 claveDia(qint64 idAnimal, int anio, int mes, int dia)
{
    return (quint64(quint32(idAnimal)) << 32) | quint32(anio * 10000 + mes * 100 + dia);
}

quint64 claveDia(qint64 idAnimal, const QString& dia)
{
    if (dia.size() != 10 || dia[4] != u'-' || dia[7] != u'-')
        return 0;
    int n[3] = {0, 0, 0};
    const int desde[3] = {0, 5, 8}, largo[3] = {4, 2, 2};
    for (int k = 0; k < 3; ++k)
        for (int i = desde[k]; i < desde[k] + largo[k]; ++i) {
            const char16_t c = dia[i].unicode();
            if (c < u'0' || c > u'9')
                return 0;
            n[k] = n[k] * 10 + (c - u'0');
        }
    return claveDia(idAnimal, n[0], n[1], n[2]);
}

}  // namespace

struct CPesaje::AltasDelDia::Dias {
    QSet<quint64> claves;
};

CPesaje::AltasDelDia::AltasDelDia(db::Connection& c)
    : m_insercion(c, kTabla, {QStringLiteral("IDAnimal"), QStringLiteral("Fecha"), QStringLiteral("Peso")}),
      m_dias(std::make_unique<Dias>())
{
    // The same days GuardarDelDia's look-up compares: the first ten characters.
    auto st = c.prepare(QStringLiteral("SELECT IDAnimal, substr(Fecha, 1, 10) FROM Pesajes WHERE IDAnimal IS NOT NULL"));
    while (st.next())
        if (const quint64 k = claveDia(st.value(0).toLongLong(), st.value(1).toString()))
            m_dias->claves.insert(k);
}

CPesaje::AltasDelDia::~AltasDelDia() = default;

bool CPesaje::AltasDelDia::Guardar(qint32 idAnimal, const QDate& fecha, double peso)
{
    const quint64 k = claveDia(idAnimal, fecha.year(), fecha.month(), fecha.day());
    if (m_dias->claves.contains(k))
        return false;
    m_insercion.Insertar({idAnimal, fecha, peso});
    m_dias->claves.insert(k);
    return true;
}

void CPesaje::MoverFecha(db::Connection& c, qint32 idAnimal, const QDate& anterior, const QDate& nueva)
{
    EscritorTabla::Actualizar(c, QStringLiteral("Pesajes"), {{QStringLiteral("Fecha"), nueva}},
                              QStringLiteral("IDAnimal = ? AND date(Fecha) = date(?)"), {idAnimal, anterior});
}

qint64 CPesaje::Escribir(db::Connection& c, qint64 clave, qint32 idAnimal, const QDate& fecha, double peso)
{
    const EscritorTabla::Valores v{{QStringLiteral("IDAnimal"), idAnimal}, {QStringLiteral("Fecha"), fecha}, {QStringLiteral("Peso"), peso}};
    if (clave == 0)
        return EscritorTabla::Insertar(c, QStringLiteral("Pesajes"), v);
    EscritorTabla::Actualizar(c, QStringLiteral("Pesajes"), v, QStringLiteral("rowid = ?"), {clave});
    return clave;
}

void CPesaje::BorrarFila(db::Connection& c, qint64 clave)
{
    EscritorTabla::Borrar(c, QStringLiteral("Pesajes"), QStringLiteral("rowid = ?"), {clave});
}

void CPesaje::Corregir(db::Connection& c, qint64 clave, const EscritorTabla::Valores& columnas)
{
    EscritorTabla::Actualizar(c, QStringLiteral("Pesajes"), columnas, QStringLiteral("rowid = ?"), {clave});
}

qint64 CPesaje::InsertarCopia(db::Connection& c, const EscritorTabla::Valores& columnas)
{
    return EscritorTabla::Insertar(c, QStringLiteral("Pesajes"), columnas);
}

void CPesaje::Filas::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    FilasEvento::Comprobar(c, fila, valores);
    const double peso = Numero(c, fila, valores, QStringLiteral("Peso"));
    if (!(peso > 0) || (m_tope == Tope::Hasta3000 && peso > 3000))
        Rechazar(QStringLiteral("Peso inválido."));
}
