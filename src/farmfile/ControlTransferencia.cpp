#include "farmfile/ControlTransferencia.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"

#include <QFileInfo>

#include <stdexcept>

namespace basTransferenciaAnimal {

namespace {

// The tables a transfer writes in the destination.
const QStringList& tablasDestino()
{
    static const QStringList kTablas = [] {
        QStringList t{QStringLiteral("Animales"),          QStringLiteral("EntradaAnimales"), QStringLiteral("Pastoreo"),
                      QStringLiteral("Grupos"),            QStringLiteral("Razas"),           QStringLiteral("RazaAnimales"),
                      QStringLiteral("Identificacion"),    QStringLiteral("Partos"),          QStringLiteral("CaloresServicios"),
                      QStringLiteral("Curativa"),          QStringLiteral("ListaDiagnosticos"), QStringLiteral("PreventivaAplicada"),
                      QStringLiteral("ListaPreventiva"),   QStringLiteral("ControlMastitis"), QStringLiteral("AnimalEPD"),
                      QStringLiteral("AnimalACC"),         QStringLiteral("Trazabilidad"),    QStringLiteral("TransferenciaFinca"),
                      QStringLiteral("Potreros"),          QStringLiteral("ListaGrupo")};
        t += TransferenciaAnimal::TablasDatos();
        return t;
    }();
    return kTablas;
}

}  // namespace

std::vector<AnimalTransferido>& TransferidosPorUbicacion::operator[](qint32 ubicacion)
{
    for (Fila& f : m_filas)
        if (f.first == ubicacion)
            return f.second;
    return m_filas.emplace_back(ubicacion, std::vector<AnimalTransferido>{}).second;
}

const std::vector<AnimalTransferido>& TransferidosPorUbicacion::at(qint32 ubicacion) const
{
    for (const Fila& f : m_filas)
        if (f.first == ubicacion)
            return f.second;
    throw std::out_of_range("no transfers to that place");
}

ControlTransferencia::ControlTransferencia(std::shared_ptr<db::Connection> origen, PreguntaNombres& pregunta)
    : m_origen(std::move(origen)), m_pregunta(pregunta)
{
}

QString ControlTransferencia::AbrirDestino(const QString& ruta, const QString& clave)
{
    m_destino.reset();
    const QString canonica = QFileInfo(ruta).canonicalFilePath();
    if (!canonica.isEmpty() && canonica == QFileInfo(m_origen->path()).canonicalFilePath())
        return QStringLiteral("La finca destino es la misma finca abierta.");
    // A file that exists but does not open throws: its reason goes to the
    // caller's trap.
    std::shared_ptr<db::Connection> c;
    if (!canonica.isEmpty())
        c = db::Connection::open(canonica, clave);
    if (!c || !c->isOpen())
        return QStringLiteral("No se pudo abrir la finca destino.");
    for (const QString& tabla : tablasDestino())
        if (!c->hasTable(tabla))
            return QStringLiteral("La finca destino no tiene la tabla %1.").arg(tabla);
    m_destino = std::move(c);
    return {};
}

QString ControlTransferencia::NombreDestino() const
{
    return m_destino ? QFileInfo(m_destino->path()).completeBaseName() : QString();
}

std::vector<ControlTransferencia::Grupo> ControlTransferencia::GruposDestino() const
{
    std::vector<Grupo> grupos;
    if (!m_destino)
        return grupos;
    db::Statement st = m_destino->prepare(QStringLiteral("SELECT IDGrupo, Descripcion FROM ListaGrupo ORDER BY Descripcion"));
    while (st.next())
        grupos.push_back({st.value(0).toInt(), st.value(1).toString()});
    return grupos;
}

void ControlTransferencia::Vaciar()
{
    m_potreros.clear();
    m_grupos.clear();
}

qint32 ControlTransferencia::NumeroDeClave(const QString& clave)
{
    QString digitos;
    for (const QChar ch : clave)
        if (ch.isDigit())
            digitos += ch;
    return digitos.toInt();
}

int ControlTransferencia::Soltar(const std::vector<AnimalArrastrado>& animales, Destino destino, qint32 ubicacion,
                                 const QDate& fecha, const QString& guia, VistaTransferencia& vista)
{
    if (!m_destino)
        return 0;
    TransferenciaAnimal transferencia(m_origen, m_destino, m_pregunta);
    transferencia.setCeder(m_ceder);
    const int maximo = int(animales.size());
    vista.Progreso(0, maximo);
    int hechos = 0;
    QStringList fallidos;
    for (int i = 0; i < maximo; ++i) {
        const AnimalArrastrado& a = animales[size_t(i)];
        if (a.entradaPotrero == fecha) {
            vista.Advertir(QStringLiteral("No se permite entrar y sacar un animal el mísmo día"), true);
        } else if (a.entradaPotrero > fecha) {
            vista.Advertir(QStringLiteral("No se permite trasladar un animal cuya ultima fecha \r\nde traslado es superior a la fecha de "
                                          "traslado actual"),
                           true);
        } else if (m_origen->scalar(QStringLiteral("SELECT 1 FROM Animales WHERE IDAnimal = ? AND date(FechaDeSalida) > date(?) LIMIT 1"),
                                    {a.idAnimal, fecha})
                       .isValid()) {
            // The animal's own exit date, read in the farm the animal leaves.
            vista.Advertir(QStringLiteral("No se permite trasladar un animal que tiene una fecha \r\nde salida superior a la fecha de "
                                          "traslado actual"),
                           false);
        } else {
            const QString nombre = TransferenciaAnimal::ObtenerNombre(*m_origen, a.idAnimal);
            const ResultadoAnimal r =
                transferencia.Transferencia(a.idAnimal, fecha, destino == Destino::Potrero ? ubicacion : 1,
                                            destino == Destino::Grupo ? ubicacion : -1, guia);
            if (r.idDestino > 0) {
                auto& lista = destino == Destino::Potrero ? m_potreros[ubicacion] : m_grupos[ubicacion];
                lista.push_back({a.idAnimal, r.idDestino, TransferenciaAnimal::ObtenerNombre(*m_destino, r.idDestino), r.guid,
                                 r.salidaRegistrada});
                ++hechos;
            }
            // A failure the central handler was told of is not told again.
            if (!r.error.isEmpty() && !r.avisado)
                fallidos << QStringLiteral("%1: %2").arg(nombre, r.error);
        }
        vista.Progreso(i + 1, maximo);
    }
    if (!fallidos.isEmpty())
        vista.Advertir(QStringLiteral("No se transfirieron estos animales:\r\n") + fallidos.join(QStringLiteral("\r\n")), false);
    return hechos;
}

QStringList ControlTransferencia::Deshacer(const QStringList& guids)
{
    QStringList mensajes;
    if (!m_destino)
        return mensajes;
    TransferenciaAnimal transferencia(m_origen, m_destino, m_pregunta);
    for (const QString& guid : guids) {
        const QString error = transferencia.Deshacer(guid);
        if (!error.isEmpty()) {
            mensajes << error;
            continue;
        }
        // The animal leaves both dictionaries.
        for (auto* mapa : {&m_potreros, &m_grupos})
            for (auto& [ubicacion, lista] : *mapa)
                std::erase_if(lista, [&](const AnimalTransferido& t) { return t.guid == guid; });
    }
    return mensajes;
}

QString ControlTransferencia::TextoTotales() const
{
    const auto contar = [](const TransferidosPorUbicacion& m) {
        int n = 0;
        for (const auto& [ubicacion, lista] : m)
            n += int(lista.size());
        return n;
    };
    const int potreros = contar(m_potreros);
    const int grupos = contar(m_grupos);
    return QStringLiteral("Total animales transferidos: %1 - Potreros: %2 - Grupos: %3").arg(potreros + grupos).arg(potreros).arg(grupos);
}

}  // namespace basTransferenciaAnimal
