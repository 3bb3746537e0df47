#include "farmfile/basTransferenciaAnimal.h"

#include "animals/CAnimalValorizacion.h"
#include "core/CListaPreventiva.h"
#include "core/ControlErrores.h"
#include "core/EscritorTabla.h"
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

namespace {

using Fila = std::vector<std::pair<QString, QVariant>>;

const QString kAnimales = QStringLiteral("Animales");
const QString kDiario = QStringLiteral("TransferenciaFinca");

std::optional<Fila> leerFila(db::Connection& c, const QString& sql, const QVariantList& params)
{
    db::Statement st = c.prepare(sql);
    st.bindAll(params);
    if (!st.next())
        return std::nullopt;
    Fila f;
    f.reserve(size_t(st.columnCount()));
    for (int i = 0; i < st.columnCount(); ++i)
        f.emplace_back(st.columnName(i), st.value(i));
    return f;
}

QVariant valor(const Fila& f, const QString& columna)
{
    for (const auto& [nombre, v] : f)
        if (nombre.compare(columna, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

// Sets or adds one column of a row being written.
void poner(Fila& f, const QString& columna, const QVariant& v)
{
    for (auto& [nombre, actual] : f)
        if (nombre.compare(columna, Qt::CaseInsensitive) == 0) {
            actual = v;
            return;
        }
    f.emplace_back(columna, v);
}

bool contiene(const QStringList& l, const QString& s) { return l.contains(s, Qt::CaseInsensitive); }

enum class Columna { Copiar, Omitir, Salir };

// Writing a source column that the destination table lacks fails (3265)
// under the copying routine's own trap: retry looks at the table again, go
// on leaves the column out, anything else leaves the routine.
Columna columnaDestino(db::Connection& destino, const QString& tabla, QStringList& columnas, const QString& columna,
                       const QString& procedimiento)
{
    while (!contiene(columnas, columna)) {
        const db::Error e = db::makeError(db::err::kItemNotFound, columna);
        switch (ControlErrores::Interpretar(ControlErrores::ManejoErrores(e.number, e.description, procedimiento,
                                                                          QStringLiteral("basTransferenciaAnimal"), 0, 0))) {
        case ControlErrores::Accion::Reintentar:
            columnas = destino.columnNames(tabla);
            break;
        case ControlErrores::Accion::Continuar:
            return Columna::Omitir;
        case ControlErrores::Accion::Salir:
            return Columna::Salir;
        }
    }
    return Columna::Copiar;
}

// The destination's own counter key of a table (never copied): its integer
// primary key unless that is the animal number itself.
QString claveContador(db::Connection& c, const QString& tabla)
{
    // `tabla` is one of the fixed list of copied tables.
    db::Statement st = c.prepare(QStringLiteral("PRAGMA table_info(%1)").arg(tabla));
    while (st.next()) {
        if (st.value(5).toInt() != 1)
            continue;
        const QString n = st.value(1).toString();
        if (n.compare(QLatin1String("IDAnimal"), Qt::CaseInsensitive) != 0)
            return n;
    }
    return {};
}

QString columnaGuid(const QStringList& columnas)
{
    for (const QString& c : columnas)
        if (c.startsWith(QLatin1String("Guid"), Qt::CaseInsensitive))
            return c;
    return {};
}

bool guidUsado(db::Connection& c, const QString& tabla, const QString& columna, const QVariant& guid)
{
    if (columna.isEmpty() || guid.isNull() || guid.toString().isEmpty())
        return false;
    return c.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(tabla, columna), {guid}).isValid();
}

qint32 numero(const QVariant& v) { return v.isNull() ? 0 : qint32(v.toLongLong()); }

// A parent's number in the destination row: the copied one, else -1 when the
// source names none ("no parent"), else 0: a source number must
// never point at an unrelated destination animal.
QVariant padreDestino(qint32 idDestino, const QVariant& origen)
{
    if (idDestino > 0)
        return idDestino;
    return numero(origen) > 0 ? 0 : -1;
}

}  // namespace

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

const QStringList& TransferenciaAnimal::TablasDatos()
{
    static const QStringList kTablas{QStringLiteral("Abortos"),    QStringLiteral("ASacro"),
                                     QStringLiteral("CondicionCorporal"), QStringLiteral("ControlLechero"),
                                     QStringLiteral("Destetes"),   QStringLiteral("Fertilidad"),
                                     QStringLiteral("Palpaciones"), QStringLiteral("Pesajes"),
                                     QStringLiteral("PEscrotal"),  QStringLiteral("Secado")};
    return kTablas;
}

void TransferenciaAnimal::ceder()
{
    if (m_ceder)
        m_ceder();
}

void TransferenciaAnimal::gancho(const char* punto)
{
    if (m_gancho)
        m_gancho(punto);
}

// ---- look-ups -------------------------------------------------------------

qint16 TransferenciaAnimal::BuscarMotivoSalida(const QString& nombre, db::Connection& c)
{
    return qint16(c.scalar(QStringLiteral("SELECT IDMotivoSalida FROM ListaMotivosSalida WHERE NombreMotivo = ? LIMIT 1"), {nombre})
                      .toInt());
}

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

qint32 TransferenciaAnimal::SiguienteIdAnimal(db::Connection& c)
{
    const QVariant mayor = c.scalar(QStringLiteral("SELECT MAX(IDAnimal) FROM Animales"));
    return mayor.isNull() || !mayor.isValid() ? 1 : qint32(mayor.toLongLong() + 1000);
}

QVariant TransferenciaAnimal::FechaUltimaValorizacion(db::Connection& c, qint32 idAnimal)
{
    return CAnimalValorizacion(c).ObtenerFechaUltimaValorizacion(idAnimal);
}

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
    Fila cierre{{QStringLiteral("FechaDeSalida"), m_fecha},
                {QStringLiteral("MotivoSalida"), BuscarMotivoSalida(QStringLiteral("Transferencia"), *m_origen)},
                {QStringLiteral("Presente"), 0}};
    if (conValor && !m_tablaValor.empty()) {
        const bool hembra = valor(fila, QStringLiteral("Sexo")).toInt() != 0;
        const QDate nacimiento = valor(fila, QStringLiteral("Nacimiento")).toDate();
        cierre.emplace_back(QStringLiteral("ValorSalida"), basListados::ValorPorEdad(nacimiento, m_fecha, hembra, m_tablaValor));
    }
    if (!CAnimal::EscribirFicha(*m_origen, idOrigen, cierre))
        throw db::Error(3021, QStringLiteral("No se pudo cerrar el animal en la finca origen."));
}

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
        if (nombre.compare(QLatin1String("IDAnimal"), Qt::CaseInsensitive) == 0 ||
            nombre.compare(QLatin1String("GuidAnimal"), Qt::CaseInsensitive) == 0)
            continue;
        const Columna c = columnaDestino(*m_destino, kAnimales, columnasDestino, nombre, QStringLiteral("CopiaAnimal"));
        if (c == Columna::Salir)
            return 0;
        if (c == Columna::Copiar)
            copia.emplace_back(nombre, v);
    }

    const QDateTime ahora = Reloj::Ahora();
    const qint32 motivoIngreso = MotivoEntradaTransferencia(*m_destino);

    if (const qint32 ya = buscarCopiado(idOrigen); ya > 0) {
        poner(copia, QStringLiteral("IDMadre"), madre > 0 ? QVariant(madre) : padreDestino(0, valor(fuente, QStringLiteral("IDMadre"))));
        poner(copia, QStringLiteral("IDPadre"), padre > 0 ? QVariant(padre) : padreDestino(0, valor(fuente, QStringLiteral("IDPadre"))));
        poner(copia, QStringLiteral("FechaIngresoGranja"), m_fecha);
        poner(copia, QStringLiteral("MotivoDeIngreso"), motivoIngreso);
        poner(copia, QStringLiteral("FechaDeSalida"), QVariant());
        poner(copia, QStringLiteral("Presente"), -1);
        poner(copia, QStringLiteral("Modificado"), ahora);
        cerrarOrigen(idOrigen, fuente, false);
        if (!CAnimal::EscribirFicha(*m_destino, ya, copia))
            throw db::Error(3021, QStringLiteral("El animal ya copiado no está en la finca destino."));
        m_desenlace = Desenlace::YaCopiado;
        return ya;
    }

    const QString nombre = ObtenerNombre(*m_origen, idOrigen);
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
        poner(copia, QStringLiteral("ValorIngreso"), valor(fuente, QStringLiteral("ValorActual")));
        poner(copia, QStringLiteral("FechaIngresoGranja"), m_fecha);
        poner(copia, QStringLiteral("FechaDeSalida"), QVariant());
        poner(copia, QStringLiteral("MotivoDeIngreso"), motivoIngreso);
        poner(copia, QStringLiteral("Presente"), -1);
        poner(copia, QStringLiteral("Modificado"), ahora);
        poner(copia, QStringLiteral("Creado"), ahora);
        const QString guid = valor(fuente, QStringLiteral("GuidAnimal")).toString();
        poner(copia, QStringLiteral("GuidAnimalOrigen"),
              guid.isEmpty() ? QVariant() : QVariant(QUuid::fromString(guid).toString(QUuid::WithoutBraces)));
        poner(copia, QStringLiteral("FechaUltimaValorizacion"), FechaUltimaValorizacion(*m_origen, idOrigen));
        cerrarOrigen(idOrigen, fuente, true);
        CAnimal::InsertarFicha(*m_destino, copia);
        m_desenlace = Desenlace::Nuevo;
    } else {
        const qint32 encontrado = numero(valor(*coincidencia, QStringLiteral("IDAnimal")));
        const QString nombreEncontrado = valor(*coincidencia, QStringLiteral("Nombre")).toString();
        RespuestaNombre respuesta;
        if (!m_pregunta.AceptarPosteriores())
            respuesta = m_pregunta.Preguntar(QStringLiteral("Se esta intentando transferir el animal ") + nombreEncontrado +
                                                 QStringLiteral(". Ya hay informacion de un animal con este nombre en la finca. Es el mismo?"),
                                             nombreEncontrado, *m_destino);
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
            cerrarOrigen(idOrigen, fuente, true);
            CAnimal::SellarCrias(*m_destino, encontrado, eraHembra);
            poner(copia, QStringLiteral("RegistradoPorAsociacion"), valor(fuente, QStringLiteral("RegistradoPorAsociacion")));
            if (!CAnimal::EscribirFicha(*m_destino, encontrado, copia))
                throw db::Error(3021, QStringLiteral("El animal de la finca destino ya no existe."));
            idDestino = encontrado;
            m_desenlace = Desenlace::Mismo;
        } else {
            // C: a new row under the typed name (an empty one too), "@" before it.
            const QString tecleado = respuesta.nombreDestino.trimmed();
            const QString propio = valor(fuente, QStringLiteral("Nombre")).toString();
            const auto existe = [this](const QString& n) {
                return m_destino->scalar(QStringLiteral("SELECT 1 FROM Animales WHERE Nombre = ? LIMIT 1"), {n}).isValid();
            };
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
            idDestino = qint32(m_destino->lastInsertRowId());
            m_desenlace = Desenlace::NuevoNombre;
        }
    }
    m_copiados.emplace_back(idOrigen, idDestino);
    return idDestino;
}

// ---- sires and dams --------------------------------------------------------

qint32 TransferenciaAnimal::InsertarReferencia(const Fila& fuente, const QString& nombre, qint32 padre, qint32 madre,
                                               bool conservarGuid, const QString& procedimiento)
{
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
    const QString rutina = esPadre ? QStringLiteral("CopiaPadre") : QStringLiteral("CopiaMadre");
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
    if (!leida)
        return 0;
    qint32 padre = 0, madre = 0;
    padres(*leida, padre, madre);

    const QString nombre = ObtenerNombre(*m_origen, idOrigen);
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
            resultado = InsertarReferencia(*leida, respuesta.nombreDestino.trimmed(), padre, madre, false, rutina);
            if (resultado <= 0)
                return 0;
            RegistraRaza(idOrigen, resultado);
        }
    }
    CopiaIdentificaciones(idOrigen, resultado);
    m_copiados.emplace_back(idOrigen, resultado);
    return resultado;
}

// ---- event tables ---------------------------------------------------------

namespace {

// A copied event row goes through its table's owner; the tables without one
// through the table writer.
void insertarCopia(db::Connection& c, const QString& tabla, const EscritorTabla::Valores& fila)
{
    using Copia = qint64 (*)(db::Connection&, const EscritorTabla::Valores&);
    static const QHash<QString, Copia> kDuenos{{QStringLiteral("CondicionCorporal"), &CCondicionCorporal::InsertarCopia},
                                              {QStringLiteral("ControlLechero"), &CControlLechero::InsertarCopia},
                                              {QStringLiteral("Destetes"), &CDestete::InsertarCopia},
                                              {QStringLiteral("Palpaciones"), &CPalpacion::InsertarCopia},
                                              {QStringLiteral("Pesajes"), &CPesaje::InsertarCopia},
                                              {QStringLiteral("PEscrotal"), &CPerimetroEscrotal::InsertarCopia},
                                              {QStringLiteral("Secado"), &CSecado::InsertarCopia},
                                              {QStringLiteral("Abortos"), &CAborto::InsertarCopia}};
    if (const Copia copia = kDuenos.value(tabla))
        copia(c, fila);
    else
        EscritorTabla::Insertar(c, tabla, fila);
}

}  // namespace

void TransferenciaAnimal::CopiaDatos(qint32 idOrigen, qint32 idDestino, const QString& tabla)
{
    if (!TablasDatos().contains(tabla))
        throw db::Error(3265, QStringLiteral("Tabla no copiable: ") + tabla);
    if (!m_origen->hasTable(tabla))
        return;
    const QStringList columnas = m_destino->columnNames(tabla);
    const QString clave = claveContador(*m_destino, tabla);
    const QString guid = columnaGuid(columnas);
    const QDateTime ahora = Reloj::Ahora();

    db::Statement st = m_origen->prepare(QStringLiteral("SELECT * FROM %1 WHERE IDAnimal = ?").arg(tabla));
    st.bindAll({idOrigen});
    int columnaFecha = -1;
    for (int i = 0; i < st.columnCount(); ++i)
        if (st.columnName(i).compare(QLatin1String("Fecha"), Qt::CaseInsensitive) == 0)
            columnaFecha = i;
    while (st.next()) {
        const QVariant fecha = columnaFecha >= 0 ? st.value(columnaFecha) : QVariant();
        // One event per day: a day the destination animal has stays as it is.
        const bool hay = m_destino
                             ->scalar(QStringLiteral("SELECT 1 FROM %1 WHERE IDAnimal = ? AND "
                                                     "(date(Fecha) = date(?) OR (Fecha IS NULL AND ? IS NULL)) LIMIT 1")
                                          .arg(tabla),
                                      {idDestino, fecha, fecha})
                             .isValid();
        if (hay)
            continue;
        Fila fila;
        for (int i = 0; i < st.columnCount(); ++i) {
            const QString nombre = st.columnName(i);
            if (!contiene(columnas, nombre) || nombre.compare(clave, Qt::CaseInsensitive) == 0)
                continue;
            if (nombre.compare(guid, Qt::CaseInsensitive) == 0 && guidUsado(*m_destino, tabla, guid, st.value(i)))
                continue;  // a GUID the destination already holds: the row gets a new one
            fila.emplace_back(nombre, st.value(i));
        }
        poner(fila, QStringLiteral("IDAnimal"), idDestino);
        poner(fila, QStringLiteral("Modificado"), ahora);
        poner(fila, QStringLiteral("Creado"), ahora);
        insertarCopia(*m_destino, tabla, fila);
    }
}

// ---- movement records ----------------------------------------------------

void TransferenciaAnimal::RegistraSalida(qint32 idOrigen, const QString& guia)
{
    CSalidaAnimal salida(*m_origen);
    salida.Fecha = m_fecha.toString(Qt::ISODate);
    salida.IDAnimal = idOrigen;
    salida.IDMotivoSalida = BuscarMotivoSalida(QStringLiteral("Transferencia"), *m_origen);
    salida.Destino = m_idListaDestino;
    salida.GuiaMovilizacion = guia;
    // The exit keeps the value the close-out gave by age (or the one the
    // animal had when no value table was in force), not 0.
    salida.Valor = m_origen->scalar(QStringLiteral("SELECT ValorSalida FROM Animales WHERE IDAnimal = ?"), {idOrigen}).toDouble();
    if (!salida.GuardarSalidaPastoreo())
        throw db::Error(3000, salida.Error.isEmpty() ? QStringLiteral("No se pudo registrar la salida del animal.")
                                                      : salida.Error.trimmed());
}

void TransferenciaAnimal::RegistraEntrada(qint32 idDestino, qint32 potrero)
{
    CAnimalEntrada entrada(*m_destino);
    entrada.IDMotivoEntrada = entrada.BuscarMotivoIngreso(QStringLiteral("Transferencia"));
    const QString error = entrada.RegistraEntrada(idDestino, m_fecha.toString(Qt::ISODate), potrero);
    if (!error.isEmpty())
        throw db::Error(3000, error.trimmed());
}

void TransferenciaAnimal::RegistraGrupo(qint32 idDestino, qint32 grupo)
{
    CGrupoAnimal miembro(*m_destino);
    miembro.FechaEntrada = m_fecha.toString(Qt::ISODate);
    miembro.IDAnimal = idDestino;
    miembro.IDGrupo = grupo;
    // A refused membership (no such group, already a member) is dropped
    // silently; a membership that cannot be written fails the animal.
    if (miembro.ValidarDatos().isEmpty() && !miembro.Guardar())
        throw db::Error(3000, QStringLiteral("No se pudo guardar el animal en el grupo."));
}

// ---- traceability ----------------------------------------------------------

namespace {

// A farm value of DatosFinca; null when missing or blank, else as stored.
QVariant valorFinca(db::Connection& c, const QString& control)
{
    const QVariant v = c.scalar(QStringLiteral("SELECT Valor FROM DatosFinca WHERE Control = ? LIMIT 1"), {control});
    if (!v.isValid() || v.isNull() || v.toString().trimmed().isEmpty())
        return {};
    return v.toString();
}

// A place of the farm data as the catalogue's number: a number as it
// stands, a name looked up (within the department for a municipality),
// else null: a name never goes into a number column.
QVariant lugar(db::Connection& c, const QVariant& v, const QString& sql, const QVariantList& extra)
{
    if (v.isNull())
        return {};
    bool esNumero = false;
    const int n = v.toString().trimmed().toInt(&esNumero);
    if (esNumero)
        return n;
    QVariantList params{v.toString().trimmed()};
    params += extra;
    const QVariant id = c.scalar(sql, params);
    return id.isValid() && !id.isNull() ? id : QVariant();
}

}  // namespace

void TransferenciaAnimal::RegistraTrazabilidad(qint32 idOrigen)
{
    CTrazabilidad::CerrarAbiertas(*m_origen, idOrigen, m_fecha);
    if (!m_origen->scalar(QStringLiteral("SELECT 1 FROM Animales WHERE IDAnimal = ?"), {idOrigen}).isValid())
        return;
    const QVariant depto = lugar(*m_destino, valorFinca(*m_destino, QStringLiteral("cboDepto")),
                                 QStringLiteral("SELECT IDDepartamento FROM Departamentos WHERE NombreDepartamento = ? LIMIT 1"), {});
    const QVariant mpio = lugar(*m_destino, valorFinca(*m_destino, QStringLiteral("cboMpio")),
                                QStringLiteral("SELECT IDMunicipio FROM Municipios WHERE NombreMunicipio = ? "
                                               "AND (? IS NULL OR IDDepartamento = ?) LIMIT 1"),
                                {depto, depto});
    CTrazabilidad::Agregar(*m_origen,
                            {{QStringLiteral("IDAnimal"), idOrigen},
                             {QStringLiteral("NombreFinca"), valorFinca(*m_destino, QStringLiteral("txtNomFinca"))},
                             {QStringLiteral("NombreBaseDatos"), QFileInfo(m_destino->path()).fileName()},
                             {QStringLiteral("Departamento"), depto},
                             {QStringLiteral("Municipio"), mpio},
                             {QStringLiteral("Vereda"), valorFinca(*m_destino, QStringLiteral("txtVereda"))},
                             {QStringLiteral("FechaEntrada"), m_fecha},
                             {QStringLiteral("FechaSalida"), QVariant()}});
}

void TransferenciaAnimal::CompletaTrazabilidad(qint32 idOrigen, qint32 idDestino)
{
    const QDateTime ahora = Reloj::Ahora();
    // The first candidate of a calendar day wins, rows added here included.
    const auto hayDia = [&](const QVariant& dia) {
        return m_destino
            ->scalar(QStringLiteral("SELECT 1 FROM Trazabilidad WHERE IDAnimal = ? AND date(FechaEntrada) = date(?) LIMIT 1"),
                     {idDestino, dia})
            .isValid();
    };
    db::Statement entradas = m_origen->prepare(
        QStringLiteral("SELECT e.Fecha, e.Origen, s.Fecha FROM EntradaAnimales e LEFT JOIN SalidaAnimales s ON s.IDAnimal = e.IDAnimal "
                       "WHERE e.IDAnimal = ? AND e.Origen IS NOT NULL AND e.Origen <> '' AND e.IDMotivoEntrada IN (2, 3)"));
    entradas.bindAll({idOrigen});
    while (entradas.next()) {
        if (hayDia(entradas.value(0)))
            continue;
        CTrazabilidad::Agregar(*m_destino,
                                {{QStringLiteral("IDAnimal"), idDestino},
                                 {QStringLiteral("NombreFinca"), entradas.value(1)},
                                 {QStringLiteral("Departamento"), 0},
                                 {QStringLiteral("Municipio"), 0},
                                 {QStringLiteral("FechaEntrada"), entradas.value(0)},
                                 {QStringLiteral("FechaSalida"), entradas.value(2)},
                                 {QStringLiteral("Modificado"), ahora},
                                 {QStringLiteral("Creado"), ahora}});
    }
    db::Statement estancias = m_origen->prepare(QStringLiteral(
        "SELECT NombreFinca, NombreBaseDatos, Departamento, Municipio, Vereda, FechaEntrada, FechaSalida FROM Trazabilidad "
        "WHERE IDAnimal = ?"));
    estancias.bindAll({idOrigen});
    while (estancias.next()) {
        if (hayDia(estancias.value(5)))
            continue;
        EscritorTabla::Valores fila{{QStringLiteral("IDAnimal"), idDestino}};
        for (int i = 0; i < estancias.columnCount(); ++i)
            fila.emplace_back(estancias.columnName(i), estancias.value(i));
        fila.emplace_back(QStringLiteral("Modificado"), ahora);
        fila.emplace_back(QStringLiteral("Creado"), ahora);
        CTrazabilidad::Agregar(*m_destino, fila);
    }
}

// ---- breeds and identifications -------------------------------------------

void TransferenciaAnimal::RegistraRaza(qint32 idOrigen, qint32 idDestino)
{
    // An existing composition is never replaced.
    if (m_destino->scalar(QStringLiteral("SELECT 1 FROM RazaAnimales WHERE IDAnimal = ? LIMIT 1"), {idDestino}).isValid())
        return;
    const auto fila = leerFila(*m_origen, QStringLiteral("SELECT * FROM RazaAnimales WHERE IDAnimal = ? LIMIT 1"), {idOrigen});
    if (!fila)
        return;
    const QDateTime ahora = Reloj::Ahora();
    std::array<double, 4> razas{};
    std::array<QVariant, 4> num, den;  // as the source holds them, Null kept
    for (int i = 0; i < 4; ++i) {
        const QString k = QString::number(i + 1);
        num[size_t(i)] = valor(*fila, QStringLiteral("Num") + k);
        den[size_t(i)] = valor(*fila, QStringLiteral("Den") + k);
        const qint32 id = numero(valor(*fila, QStringLiteral("IDRaza") + k));
        if (id <= 0)
            continue;
        // Breeds travel by name; a slot whose breed the source lacks gets none.
        const auto raza = leerFila(*m_origen, QStringLiteral("SELECT Nombre, NombreCorto FROM Razas WHERE IDRaza = ?"), {id});
        if (!raza)
            continue;
        const QVariant nombre = valor(*raza, QStringLiteral("Nombre"));
        const QVariant enDestino = m_destino->scalar(QStringLiteral("SELECT IDRaza FROM Razas WHERE Nombre = ? ORDER BY IDRaza LIMIT 1"), {nombre});
        razas[size_t(i)] = enDestino.isValid() && !enDestino.isNull()
                               ? enDestino.toDouble()
                               : double(EscritorTabla::Insertar(*m_destino, QStringLiteral("Razas"),
                                                                {{QStringLiteral("Nombre"), nombre},
                                                                 {QStringLiteral("NombreCorto"), valor(*raza, QStringLiteral("NombreCorto"))},
                                                                 {QStringLiteral("Modificado"), ahora},
                                                                 {QStringLiteral("Creado"), ahora}}));
    }
    CAnimalRaza::EscribirFracciones(*m_destino, idDestino, razas, num, den);
}

void TransferenciaAnimal::CopiaIdentificaciones(qint32 idOrigen, qint32 idDestino)
{
    const auto fila = leerFila(*m_origen,
                               QStringLiteral("SELECT Nombre, Orejera, IdentificacionNacional, IdentificacionSanitaria FROM Identificacion "
                                              "WHERE IDAnimal = ? LIMIT 1"),
                               {idOrigen});
    if (!fila)
        return;
    EscritorTabla::Valores copia;
    for (const auto& [columna, v] : *fila) {
        copia.emplace_back(columna, v);
        if (v.isNull())
            continue;
        // Another destination animal bearing the value gives way with "@".
        const auto existe = [&](const QString& texto, bool otros) {
            return m_destino
                ->scalar(QStringLiteral("SELECT 1 FROM Identificacion WHERE %1 = ? AND (? = 0 OR IDAnimal <> ?) LIMIT 1").arg(columna),
                         {texto, otros ? 1 : 0, idDestino})
                .isValid();
        };
        const QString texto = v.toString();
        if (!existe(texto, true))
            continue;
        QString nuevo = u'@' + texto;
        while (existe(nuevo, false))
            nuevo.prepend(u'@');
        CIdentificacion::CederValor(*m_destino, columna, texto, nuevo);
    }
    CIdentificacion::Escribir(*m_destino, idDestino, copia);
}

// ---- offspring and births --------------------------------------------------

qint32 TransferenciaAnimal::ResolverNombre(const QString& nombre, const QString& pregunta, const Fila& fuente,
                                           const std::function<qint32(const QString&)>& copiar)
{
    const auto coincidencia =
        leerFila(*m_destino, QStringLiteral("SELECT IDAnimal, Nombre FROM Animales WHERE Nombre = ? ORDER BY IDAnimal LIMIT 1"), {nombre});
    Q_UNUSED(fuente);
    if (!coincidencia)
        return copiar(nombre);
    const QString encontrado = valor(*coincidencia, QStringLiteral("Nombre")).toString();
    RespuestaNombre respuesta;
    if (!m_pregunta.AceptarPosteriores())
        respuesta = m_pregunta.Preguntar(pregunta, encontrado, *m_destino);
    if (respuesta.mismoAnimal)
        return numero(valor(*coincidencia, QStringLiteral("IDAnimal")));
    return copiar(respuesta.nombreDestino.trimmed());
}

qint32 TransferenciaAnimal::CopiaCria(qint32 idCria, qint32 idMadreOrigen, qint32 idMadreDestino)
{
    const auto nombreEn = [this](qint32 id) {
        return m_origen->scalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = ?"), {id}).toString();
    };
    const auto cria = leerFila(*m_origen, QStringLiteral("SELECT * FROM Animales WHERE IDAnimal = ?"), {idCria});
    const qint32 ya = buscarCopiado(idCria);
    if (!cria)
        return ya > 0 ? ya : -1;
    const QString nombreCria = valor(*cria, QStringLiteral("Nombre")).toString();
    const QString nombreMadre = nombreEn(idMadreOrigen);

    // The sire of the offspring, as a reference animal without parents.
    qint32 padre = -1;
    const qint32 idPadre = numero(valor(*cria, QStringLiteral("IDPadre")));
    if (idPadre > 0) {
        padre = buscarCopiado(idPadre);
        if (padre <= 0) {
            const auto toro = leerFila(*m_origen, QStringLiteral("SELECT * FROM Animales WHERE IDAnimal = ?"), {idPadre});
            if (toro) {
                const QString nombreToro = valor(*toro, QStringLiteral("Nombre")).toString();
                padre = ResolverNombre(nombreToro,
                                       QStringLiteral("Se esta intentando copiar informacion del animal ") + nombreToro +
                                           QStringLiteral(", el cual es padre de la cria ") + nombreCria + QStringLiteral(" del animal ") +
                                           nombreMadre + QStringLiteral(". Ya hay informacion de un animal con este nombre en la finca. Es el mismo?"),
                                       *toro, [&](const QString& nombre) {
                                           const qint32 n = InsertarReferencia(*toro, nombre, 0, 0, true, QStringLiteral("CopiaCria"));
                                           if (n > 0)
                                               RegistraRaza(idPadre, n);
                                           return n;
                                       });
                if (padre <= 0)
                    return 0;  // left at a column the destination lacks
                m_copiados.emplace_back(idPadre, padre);
            } else {
                padre = 0;
            }
        }
    }
    const QVariant padreCopiado = valor(*cria, QStringLiteral("IDPadre"));
    const QVariant padreCria = padre > 0 ? QVariant(padre) : (numero(padreCopiado) > 0 ? QVariant(0) : padreCopiado);

    if (ya > 0) {
        // Met earlier in this transfer: linked to its dam and sire here.
        Fila cambios{{QStringLiteral("IDMadre"), idMadreDestino}};
        if (padre > 0)
            cambios.emplace_back(QStringLiteral("IDPadre"), padre);
        CAnimal::EscribirFicha(*m_destino, ya, cambios);
        return ya;
    }
    const qint32 resultado = ResolverNombre(
        nombreCria,
        QStringLiteral("Se esta intentando copiar informacion del animal ") + nombreCria + QStringLiteral(", el cual figura como cria del animal ") +
            nombreMadre + QStringLiteral(". Ya hay informacion de un animal con este nombre en la finca. Es el mismo?"),
        *cria, [&](const QString& nombre) {
            const qint32 n = InsertarReferencia(*cria, nombre, 0, idMadreDestino, true, QStringLiteral("CopiaCria"));
            if (n <= 0)
                return 0;
            CAnimal::EscribirFicha(*m_destino, n, {{QStringLiteral("IDPadre"), padreCria}});
            RegistraRaza(idCria, n);
            return n;
        });
    if (resultado > 0)
        m_copiados.emplace_back(idCria, resultado);
    return resultado;
}

void TransferenciaAnimal::CopiaPartos(qint32 idOrigen, qint32 idDestino)
{
    static const QStringList kCrias{QStringLiteral("IDCria"), QStringLiteral("IDCria2"), QStringLiteral("IDCria3"),
                                    QStringLiteral("IDCria4"), QStringLiteral("IDCria5")};
    const QStringList columnas = m_destino->columnNames(QStringLiteral("Partos"));
    const QString guid = columnaGuid(columnas);
    std::vector<Fila> partos;
    {
        db::Statement st = m_origen->prepare(QStringLiteral("SELECT * FROM Partos WHERE IDAnimal = ?"));
        st.bindAll({idOrigen});
        while (st.next()) {
            Fila f;
            for (int i = 0; i < st.columnCount(); ++i)
                f.emplace_back(st.columnName(i), st.value(i));
            partos.push_back(std::move(f));
        }
    }
    const QDateTime ahora = Reloj::Ahora();
    for (const Fila& parto : partos) {
        // The offspring first, whether or not the birth is already there.
        std::array<qint32, 5> crias{};
        for (int i = 0; i < 5; ++i)
            if (const qint32 c = numero(valor(parto, kCrias[i])); c != 0)
                crias[size_t(i)] = CopiaCria(c, idOrigen, idDestino);
        if (m_destino->scalar(QStringLiteral("SELECT 1 FROM Partos WHERE IDAnimal = ? AND IDParto IS ? LIMIT 1"),
                              {idDestino, valor(parto, QStringLiteral("IDParto"))})
                .isValid())
            continue;
        Fila fila;
        for (const auto& [columna, v] : parto) {
            if (!contiene(columnas, columna))
                continue;
            if (columna.compare(guid, Qt::CaseInsensitive) == 0 && guidUsado(*m_destino, QStringLiteral("Partos"), guid, v))
                continue;
            fila.emplace_back(columna, v);
        }
        poner(fila, QStringLiteral("IDAnimal"), idDestino);
        // An offspring without a number here is left out, never the source's.
        for (int i = 0; i < 5; ++i)
            if (numero(valor(parto, kCrias[i])) != 0)
                poner(fila, kCrias[i], crias[size_t(i)] > 0 ? crias[size_t(i)] : 0);
        poner(fila, QStringLiteral("Modificado"), ahora);
        poner(fila, QStringLiteral("Creado"), ahora);
        CParto::InsertarCopia(*m_destino, fila);
    }
}

// ---- services --------------------------------------------------------------

qint32 TransferenciaAnimal::resolverToro(qint32 idToro, const QString& nombreHembra, bool& salir)
{
    if (const qint32 ya = buscarCopiado(idToro); ya > 0)
        return ya;
    const auto toro = leerFila(*m_origen, QStringLiteral("SELECT * FROM Animales WHERE IDAnimal = ?"), {idToro});
    if (!toro)
        return 0;
    const QString nombre = valor(*toro, QStringLiteral("Nombre")).toString();
    const qint32 resultado =
        ResolverNombre(nombre,
                       QStringLiteral("Se esta intentando copiar informacion del animal ") + nombre +
                           QStringLiteral(", el cual tiene un reporte de servicio al animal ") + nombreHembra +
                           QStringLiteral(". Ya hay informacion de un animal con este nombre en la finca. Es el mismo?"),
                       *toro, [&](const QString& n) {
                           const qint32 id = InsertarReferencia(*toro, n, 0, 0, true, QStringLiteral("CopiaCalores"));
                           if (id > 0)
                               RegistraRaza(idToro, id);
                           return id;
                       });
    if (resultado <= 0) {
        salir = true;  // left at a column the destination lacks
        return 0;
    }
    m_copiados.emplace_back(idToro, resultado);
    return resultado;
}

void TransferenciaAnimal::CopiaCalores(qint32 idOrigen, qint32 idDestino)
{
    const QString tabla = QStringLiteral("CaloresServicios");
    QStringList columnas = m_destino->columnNames(tabla);
    const QString clave = claveContador(*m_destino, tabla);
    const QString guid = columnaGuid(columnas);
    const QString hembra = m_origen->scalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = ?"), {idOrigen}).toString();
    std::vector<Fila> filas;
    {
        db::Statement st = m_origen->prepare(QStringLiteral("SELECT * FROM CaloresServicios WHERE IDAnimal = ?"));
        st.bindAll({idOrigen});
        while (st.next()) {
            Fila f;
            for (int i = 0; i < st.columnCount(); ++i)
                f.emplace_back(st.columnName(i), st.value(i));
            filas.push_back(std::move(f));
        }
    }
    const QDateTime ahora = Reloj::Ahora();
    for (const Fila& fuente : filas) {
        // One record per day: a heat and a service of a day are one.
        if (m_destino
                ->scalar(QStringLiteral("SELECT 1 FROM CaloresServicios WHERE IDAnimal = ? AND date(Fecha) = date(?) LIMIT 1"),
                         {idDestino, valor(fuente, QStringLiteral("Fecha"))})
                .isValid())
            continue;
        Fila fila;
        for (const auto& [columna, v] : fuente) {
            if (columna.compare(clave, Qt::CaseInsensitive) == 0)
                continue;
            // A row begun and not saved is dropped with the services after it.
            const Columna c = columnaDestino(*m_destino, tabla, columnas, columna, QStringLiteral("CopiaCalores"));
            if (c == Columna::Salir)
                return;
            if (c == Columna::Omitir)
                continue;
            if (columna.compare(guid, Qt::CaseInsensitive) == 0 && guidUsado(*m_destino, tabla, guid, v))
                continue;
            fila.emplace_back(columna, v);
        }
        const qint32 idToro = numero(valor(fuente, QStringLiteral("IDToro")));
        if (idToro > 0) {
            bool salir = false;
            const qint32 toro = resolverToro(idToro, hembra, salir);
            if (salir)
                return;
            poner(fila, QStringLiteral("IDToro"), toro > 0 ? toro : 0);
        }
        poner(fila, QStringLiteral("IDAnimal"), idDestino);
        poner(fila, QStringLiteral("IDEmpleado"), QVariant());
        poner(fila, QStringLiteral("Modificado"), ahora);
        poner(fila, QStringLiteral("Creado"), ahora);
        CCalorServicio::InsertarCopia(*m_destino, fila);
    }
}

// ---- health ----------------------------------------------------------------

namespace {

std::vector<Fila> leerFilas(db::Connection& c, const QString& sql, const QVariantList& params)
{
    std::vector<Fila> filas;
    db::Statement st = c.prepare(sql);
    st.bindAll(params);
    while (st.next()) {
        Fila f;
        for (int i = 0; i < st.columnCount(); ++i)
            f.emplace_back(st.columnName(i), st.value(i));
        filas.push_back(std::move(f));
    }
    return filas;
}

}  // namespace

// A catalogue entry carried by its text: the destination's number for the
// source's entry `id`, added when missing; 0 when the source has no such entry.
qint32 TransferenciaAnimal::entradaCatalogo(const QString& tabla, const QString& columnaId, const QString& columnaTexto, qint32 id,
                                            bool conSellos)
{
    const QVariant texto =
        m_origen->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(columnaTexto, tabla, columnaId), {id});
    if (!texto.isValid())
        return 0;
    const QVariant hay =
        m_destino->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %1 LIMIT 1").arg(columnaId, tabla, columnaTexto), {texto});
    if (hay.isValid() && !hay.isNull())
        return hay.toInt();
    if (tabla == QLatin1String("ListaPreventiva")) {
        // Treatments are kept by their owner, which adds one by its text.
        CListaPreventiva tratamiento(*m_destino);
        tratamiento.DescripcionTratamiento = texto.toString();
        if (!tratamiento.Guardar() || tratamiento.IDPreventiva <= 0)
            throw db::Error(3000, QStringLiteral("No se pudo registrar el tratamiento %1 en la finca destino.").arg(texto.toString()));
        return qint32(tratamiento.IDPreventiva);
    }
    EscritorTabla::Valores nueva{{columnaTexto, texto}};
    if (conSellos) {
        const QDateTime ahora = Reloj::Ahora();
        nueva.emplace_back(QStringLiteral("Modificado"), ahora);
        nueva.emplace_back(QStringLiteral("Creado"), ahora);
    }
    if (tabla == QLatin1String("ListaDiagnosticos"))
        return qint32(CListaDiagnosticos::InsertarCopia(*m_destino, nueva));
    return qint32(EscritorTabla::Insertar(*m_destino, tabla, nueva));
}

void TransferenciaAnimal::CopiaCurativa(qint32 idOrigen, qint32 idDestino)
{
    const QDateTime ahora = Reloj::Ahora();
    for (const Fila& fuente : leerFilas(*m_origen, QStringLiteral("SELECT * FROM Curativa WHERE IDAnimal = ?"), {idOrigen})) {
        const qint32 diagnostico = entradaCatalogo(QStringLiteral("ListaDiagnosticos"), QStringLiteral("IDDiagnostico"),
                                                   QStringLiteral("Descripcion"), numero(valor(fuente, QStringLiteral("IDDiagnostico"))), true);
        if (diagnostico <= 0)
            continue;
        const QVariant fecha = valor(fuente, QStringLiteral("Fecha"));
        const QVariant tratamiento = valor(fuente, QStringLiteral("Tratamiento"));
        // Same day, same diagnosis, same text: a row without text matches none.
        if (m_destino
                ->scalar(QStringLiteral("SELECT 1 FROM Curativa WHERE IDAnimal = ? AND IDDiagnostico = ? AND date(Fecha) = date(?) "
                                        "AND Tratamiento = ? LIMIT 1"),
                         {idDestino, diagnostico, fecha, tratamiento})
                .isValid())
            continue;
        // The treatment travels by its text; the account is this farm's own.
        const qint32 idTratamiento = numero(valor(fuente, QStringLiteral("IDTratamiento")));
        const qint32 tratamientoDestino =
            idTratamiento > 0 ? entradaCatalogo(QStringLiteral("ListaPreventiva"), QStringLiteral("IDPreventiva"),
                                                QStringLiteral("DescripcionTratamiento"), idTratamiento, true)
                              : 0;
        CCurativa::InsertarCopia(*m_destino, {{QStringLiteral("IDAnimal"), idDestino},
                                              {QStringLiteral("IDDiagnostico"), diagnostico},
                                              {QStringLiteral("Fecha"), fecha},
                                              {QStringLiteral("Tratamiento"), tratamiento},
                                              {QStringLiteral("Valor"), valor(fuente, QStringLiteral("Valor"))},
                                              {QStringLiteral("IDTratamiento"), tratamientoDestino},
                                              {QStringLiteral("IDListaCuentasKardex"), 0},
                                              {QStringLiteral("Modificado"), ahora},
                                              {QStringLiteral("Creado"), ahora}});
    }
}

void TransferenciaAnimal::CopiaPreventiva(qint32 idOrigen, qint32 idDestino)
{
    for (const Fila& fuente : leerFilas(*m_origen, QStringLiteral("SELECT * FROM PreventivaAplicada WHERE IDAnimal = ?"), {idOrigen})) {
        const qint32 tratamiento = entradaCatalogo(QStringLiteral("ListaPreventiva"), QStringLiteral("IDPreventiva"),
                                                   QStringLiteral("DescripcionTratamiento"),
                                                   numero(valor(fuente, QStringLiteral("IDPreventiva"))), true);
        if (tratamiento <= 0)
            continue;
        const QVariant fecha = valor(fuente, QStringLiteral("Fecha"));
        if (m_destino
                ->scalar(QStringLiteral("SELECT 1 FROM PreventivaAplicada WHERE IDAnimal = ? AND IDPreventiva = ? AND date(Fecha) = date(?) LIMIT 1"),
                         {idDestino, tratamiento, fecha})
                .isValid())
            continue;
        CPreventivaAplicada::InsertarCopia(*m_destino, {{QStringLiteral("IDAnimal"), idDestino},
                                                        {QStringLiteral("IDPreventiva"), tratamiento},
                                                        {QStringLiteral("Fecha"), fecha},
                                                        {QStringLiteral("Valor"), valor(fuente, QStringLiteral("Valor"))}});
    }
}

void TransferenciaAnimal::CopiaMastitis(qint32 idOrigen, qint32 idDestino)
{
    const QString tabla = QStringLiteral("ControlMastitis");
    QStringList columnas = m_destino->columnNames(tabla);
    const QString clave = claveContador(*m_destino, tabla);
    const QString guid = columnaGuid(columnas);
    const QDateTime ahora = Reloj::Ahora();
    for (const Fila& fuente : leerFilas(*m_origen, QStringLiteral("SELECT * FROM ControlMastitis WHERE IDAnimal = ?"), {idOrigen})) {
        if (m_destino
                ->scalar(QStringLiteral("SELECT 1 FROM ControlMastitis WHERE IDAnimal = ? AND date(Fecha) = date(?) LIMIT 1"),
                         {idDestino, valor(fuente, QStringLiteral("Fecha"))})
                .isValid())
            continue;
        Fila fila;
        for (const auto& [columna, v] : fuente) {
            if (columna.compare(clave, Qt::CaseInsensitive) == 0 || columna.compare(QLatin1String("IDControl"), Qt::CaseInsensitive) == 0)
                continue;
            const Columna c = columnaDestino(*m_destino, tabla, columnas, columna, QStringLiteral("CopiaMastitis"));
            if (c == Columna::Salir)
                return;  // the check begun is dropped, the later ones not copied
            if (c == Columna::Omitir)
                continue;
            if (columna.compare(guid, Qt::CaseInsensitive) == 0 && guidUsado(*m_destino, tabla, guid, v))
                continue;
            fila.emplace_back(columna, v);
        }
        poner(fila, QStringLiteral("IDAnimal"), idDestino);
        poner(fila, QStringLiteral("Modificado"), ahora);
        poner(fila, QStringLiteral("Creado"), ahora);
        EscritorTabla::Insertar(*m_destino, tabla, fila);
    }
}

// ---- genetic values --------------------------------------------------------

void TransferenciaAnimal::CopiaEPDACC(qint32 idOrigen, qint32 idDestino)
{
    const QDateTime ahora = Reloj::Ahora();
    for (const QString& tabla : {QStringLiteral("AnimalEPD"), QStringLiteral("AnimalACC")}) {
        // At most one row per animal: the destination's own stays.
        if (m_destino->scalar(QStringLiteral("SELECT 1 FROM %1 WHERE IDAnimal = ? LIMIT 1").arg(tabla), {idDestino}).isValid())
            continue;
        const auto fila = leerFila(*m_origen, QStringLiteral("SELECT * FROM %1 WHERE IDAnimal = ? LIMIT 1").arg(tabla), {idOrigen});
        if (!fila)
            continue;
        QStringList columnas = m_destino->columnNames(tabla);
        const QString clave = claveContador(*m_destino, tabla);
        Fila copia;
        for (const auto& [columna, v] : *fila) {
            if (columna.compare(clave, Qt::CaseInsensitive) == 0)
                continue;
            // Leaving drops the row begun, and the second table with it.
            const Columna c = columnaDestino(*m_destino, tabla, columnas, columna, QStringLiteral("CopiaEPDACC"));
            if (c == Columna::Salir)
                return;
            if (c == Columna::Copiar)
                copia.emplace_back(columna, v);
        }
        poner(copia, QStringLiteral("IDAnimal"), idDestino);
        poner(copia, QStringLiteral("Modificado"), ahora);
        poner(copia, QStringLiteral("Creado"), ahora);
        EscritorTabla::Insertar(*m_destino, tabla, copia);
    }
}

// ---- one animal -----------------------------------------------------------

ResultadoAnimal TransferenciaAnimal::Transferencia(qint32 idOrigen, const QDate& fecha, qint32 potrero, qint32 grupo,
                                                   const QString& guia)
{
    // The handler's rows wait for both transactions to end.
    RegistroErroresDiferido registro;
    ResultadoAnimal r;
    m_copiados.clear();
    m_fecha = fecha;
    m_desenlace = Desenlace::Ninguno;

    const QFileInfo destino(m_destino->path());
    const QString archivo = destino.canonicalFilePath();
    if (archivo == QFileInfo(m_origen->path()).canonicalFilePath()) {
        r.error = QStringLiteral("La finca destino es la misma finca abierta.");
        return r;
    }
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
        m_copiados.clear();
        m_desenlace = Desenlace::Ninguno;
        // (1) The journal row, committed alone.
        const QString guid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        qint64 idDiario = 0;
        try {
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
            EscritorTabla::Actualizar(*m_origen, kDiario,
                                      {{QStringLiteral("IDAnimalDestino"), idDestino},
                                       {QStringLiteral("Resultado"), TextoDesenlace(m_desenlace)},
                                       {QStringLiteral("Estado"), QStringLiteral("Hecha")}},
                                      QStringLiteral("IDTransferenciaFinca = ?"), {idDiario});
            gancho("antes-commits");

            // (3) Destination first: a failure after it leaves the whole copy
            // there and the source as it was ("Iniciada").
            td.commit();
            destinoHecho = true;
            gancho("entre-commits");
            to.commit();
            r.salidaRegistrada = true;
        } catch (const std::exception& e) {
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

const QString kIniciada = QStringLiteral("Iniciada");
const QString kHecha = QStringLiteral("Hecha");
const QString kDeshaciendo = QStringLiteral("Deshaciendo");
const QString kDeshecha = QStringLiteral("Deshecha");

std::optional<Fila> filaDiario(db::Connection& c, const QString& guid, const QString& rol)
{
    return leerFila(c, QStringLiteral("SELECT * FROM TransferenciaFinca WHERE GuidTransferencia = ? AND Rol = ? LIMIT 1"), {guid, rol});
}

void ponerEstado(db::Connection& c, const QString& guid, const QString& estado)
{
    EscritorTabla::Actualizar(c, kDiario, {{QStringLiteral("Estado"), estado}},
                              QStringLiteral("GuidTransferencia = ? AND Rol = 'Salida'"), {guid});
}

// The copy and its journal row go from the destination, in one transaction.
void borrarCopia(db::Connection& destino, const QString& guid)
{
    const auto entrada = filaDiario(destino, guid, QStringLiteral("Entrada"));
    db::Transaction t(destino.shared_from_this());
    if (entrada) {
        const qint32 id = numero(valor(*entrada, QStringLiteral("IDAnimalDestino")));
        CAnimal animal;
        if (id > 0 && destino.scalar(QStringLiteral("SELECT 1 FROM Animales WHERE IDAnimal = ?"), {id}).isValid() &&
            !animal.BorraAnimal(id, destino))
            throw db::Error(3000, QStringLiteral("No se pudo borrar el animal de la finca destino."));
        EscritorTabla::Borrar(destino, kDiario, QStringLiteral("GuidTransferencia = ? AND Rol = 'Entrada'"), {guid});
    }
    t.commit();
}

}  // namespace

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
            if (!m_origen->scalar(QStringLiteral("SELECT Presente FROM Animales WHERE IDAnimal = ?"), {idOrigen}).toBool())
                throw db::Error(3000, QStringLiteral("No se pudo reactivar el animal en la finca origen."));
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
        borrarCopia(*m_destino, guid);
        gancho("deshacer-destino");
        ponerEstado(*m_origen, guid, kDeshecha);
    } catch (const db::Error& e) {
        return e.description;
    }
    return {};
}

void TransferenciaAnimal::CompletarSalida(const QString& guid)
{
    RegistroErroresDiferido registro;
    const auto salida = filaDiario(*m_origen, guid, QStringLiteral("Salida"));
    const auto entrada = filaDiario(*m_destino, guid, QStringLiteral("Entrada"));
    if (!salida || !entrada)
        throw db::Error(3021, QStringLiteral("No se encontró la transferencia."));
    const qint32 idOrigen = numero(valor(*salida, QStringLiteral("IDAnimalOrigen")));
    m_fecha = valor(*salida, QStringLiteral("Fecha")).toDate();
    db::Transaction t(m_origen);
    const QString nombreArchivo = QFileInfo(m_destino->path()).fileName();
    m_idListaDestino = CListaDestino::ObtenerCrear(*m_origen, nombreArchivo);
    m_tablaValor = basListados::CargarTablaValorPorEdad(*m_origen, m_fecha);
    const auto fila = leerFila(*m_origen, QStringLiteral("SELECT * FROM Animales WHERE IDAnimal = ?"), {idOrigen});
    if (!fila)
        throw db::Error(3021, QStringLiteral("El animal no existe en la finca origen."));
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

class SinPregunta : public PreguntaNombres {
public:
    RespuestaNombre Preguntar(const QString&, const QString&, db::Connection&) override { return {}; }
    bool AceptarPosteriores() const override { return true; }
};

}  // namespace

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
                if (!avisos.Preguntar(QStringLiteral("La transferencia de %1 a %2 quedó incompleta: ya está en la finca destino, pero su "
                                                     "salida no se registró aquí. ¿Registrar la salida ahora?")
                                          .arg(nombre, nombreArchivo)))
                    continue;
                SinPregunta sinPregunta;
                TransferenciaAnimal t(origen, destino, sinPregunta);
                t.CompletarSalida(guid);
            } else {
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
