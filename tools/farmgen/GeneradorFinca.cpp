#include "GeneradorFinca.h"

#include "core/FarmHandles.h"
#include "core/db/Connection.h"

#include <QElapsedTimer>
#include <QFile>

#include <random>
#include <utility>
#include <vector>

namespace farmgen {

namespace {

struct Hembra {
    qint32 id;
    QDate nacimiento;
    QDate salida;       // invalid while present
    int partos = 0;
    QDate libreDesde;   // the day she can be served again
    bool enSecas = false;  // her dry-group row is open
};

struct Macho {
    qint32 id;
    QDate nacimiento;
    QDate destete;      // invalid when not weaned in the history
};

// Age at which a female is first served and a male may sire.
constexpr int kMesesAptitud = 8;

class Generador {
public:
    Generador(std::shared_ptr<db::Connection> c, const Opciones& o) : m_c(std::move(c)), m_o(o), m_rng(o.semilla) {}

    Resumen correr(const std::function<void(double)>& progreso)
    {
        QElapsedTimer reloj;
        reloj.start();
        preparar();
        const QDate inicio = m_o.fin.addYears(-m_o.anios);
        // Founders: about a third of the flock, born before the history.
        const int fundadores = std::max(10, m_o.animales / 3);
        // Newborns join the list while a female of it is in hand: no reallocation.
        m_hembras.reserve(size_t(m_o.animales + fundadores) + 1);
        for (int i = 0; i < fundadores; ++i) {
            const bool hembra = uniforme(0, 99) < 75;
            const QDate nac = inicio.addDays(-uniforme(400, 1500));
            const qint32 id = nuevoAnimal(hembra, nac, 0, 0);
            // Bought just before the history, so all of it happens on the farm.
            m_entrada.bindAll({id, inicio.addDays(-uniforme(1, 30)), QStringLiteral("Compra inicial"), 1});
            m_entrada.run();
            m_entrada.reset();
            ++m_eventos;
        }
        for (QDate anio = inicio; anio < m_o.fin; anio = anio.addYears(1)) {
            simularAnio(anio);
            if (progreso)
                progreso(double(inicio.daysTo(anio)) / double(inicio.daysTo(m_o.fin)));
        }
        Resumen r;
        r.animales = m_siguienteId - 1;
        r.eventos = m_eventos;
        r.segundos = reloj.elapsed() / 1000.0;
        return r;
    }

private:
    int uniforme(int a, int b) { return std::uniform_int_distribution<int>(a, b)(m_rng); }
    double real(double a, double b) { return std::uniform_real_distribution<double>(a, b)(m_rng); }

    db::Statement prep(const char* sql) { return m_c->prepare(QString::fromLatin1(sql)); }

    void ejecutar(db::Statement& st, const QVariantList& v)
    {
        st.bindAll(v);
        st.run();
        st.reset();
        ++m_eventos;
    }

    void preparar()
    {
        // Each key comes from its own insert.
        const auto nuevo = [this](const char* sql, const QVariantList& v) {
            m_c->execute(QString::fromLatin1(sql), v);
            return int(m_c->lastInsertRowId());
        };
        m_razas.clear();
        for (const auto& [nombre, corto] : {std::pair{"Lacaune", "LAC"}, std::pair{"Manchega", "MAN"},
                                            std::pair{"Murciano-Granadina", "MGR"}, std::pair{"Saanen", "SAA"}})
            m_razas.push_back(nuevo("INSERT INTO Razas (Nombre, NombreCorto) VALUES (?, ?)",
                                    {QString::fromUtf8(nombre), QString::fromUtf8(corto)}));
        // Milking groups first, then the dry ones; the rearing group is not used.
        m_grupos.clear();
        for (const auto& [nombre, maquina] : {std::pair{"Ordeño mañana", -1}, std::pair{"Ordeño tarde", -1},
                                              std::pair{"Secas", 0}, std::pair{"Recría", 0}})
            m_grupos.push_back(nuevo("INSERT INTO ListaGrupo (Descripcion, EsGrupoMaquinaOrdeno) VALUES (?, ?)",
                                     {QString::fromUtf8(nombre), maquina}));
        m_c->execute(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre IN ('DiasGestacion', 'MargenPesoAjustado', "
                                    "'EdadAptaNovillas', 'DiasPrimerPeso')"));
        m_c->execute(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('DiasGestacion', '150'), "
                                    "('MargenPesoAjustado', '90'), ('EdadAptaNovillas', '8'), ('DiasPrimerPeso', '7')"));

        m_animal = prep("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Nacimiento, IDPadre, IDMadre, Presente, Vivo, "
                        "NumAsoc, IngresoSistema, Creado, Modificado) VALUES (?, ?, ?, ?, ?, ?, -1, -1, ?, ?, ?, ?)");
        m_ident = prep("INSERT INTO Identificacion (IDAnimal, Nombre, Orejera, IdentificacionNacional, Transponder) "
                       "VALUES (?, ?, ?, ?, ?)");
        m_raza = prep("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1, IDRaza2, Num2, Den2) VALUES (?, ?, ?, ?, ?, ?, ?)");
        m_placeholder = prep("INSERT INTO Partos (IDAnimal, IDParto, IDCria) VALUES (?, 0, 0)");
        m_parto = prep("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria, Sexo, Peso, IDCria2, SexoCria2, PesoCria2, "
                       "IDCria3, IDCria4, IDCria5) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0)");
        m_servicio = prep("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio, IDTipoServicio, IDToro, EsEstacional) "
                          "VALUES (?, ?, ?, 1, ?, 0)");
        m_palpacion = prep("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion, EstimarPorPalpacion, FechaPartoEsperado) "
                           "VALUES (?, ?, ?, -1, ?)");
        m_pesaje = prep("INSERT INTO Pesajes (IDAnimal, Fecha, Peso, Condicion) VALUES (?, ?, ?, ?)");
        m_control = prep("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero, Grasa, Proteina, DiasLactancia) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?)");
        m_secado = prep("INSERT INTO Secado (IDAnimal, Fecha, DiasLactancia) VALUES (?, ?, ?)");
        m_destete = prep("INSERT INTO Destetes (IDAnimal, Fecha, idTipoDestete) VALUES (?, ?, 1)");
        m_fechaDestete = prep("UPDATE Animales SET FechaDestete = ? WHERE IDAnimal = ?");
        m_condicion = prep("INSERT INTO CondicionCorporal (IDAnimal, Fecha, Condicion) VALUES (?, ?, ?)");
        m_grupo = prep("INSERT INTO Grupos (IDGrupo, IDAnimal, FechaEntrada, FechaSalida) VALUES (?, ?, ?, ?)");
        m_cerrarGrupo = prep("UPDATE Grupos SET FechaSalida = ? WHERE IDGrupo = ? AND IDAnimal = ? AND FechaSalida IS NULL");
        m_salida = prep("INSERT INTO SalidaAnimales (IDAnimal, Fecha, IDMotivoSalida, Peso, Valor) VALUES (?, ?, ?, ?, ?)");
        m_salidaAnimal = prep("UPDATE Animales SET FechaDeSalida = ?, MotivoSalida = ?, Presente = 0 WHERE IDAnimal = ?");
        m_entrada = prep("INSERT INTO EntradaAnimales (IDAnimal, Fecha, Origen, IDMotivoEntrada) VALUES (?, ?, ?, ?)");
        m_aborto = prep("INSERT INTO Abortos (IDAnimal, Fecha, EdadFeto) VALUES (?, ?, ?)");
    }

    qint32 nuevoAnimal(bool hembra, const QDate& nac, qint32 padre, qint32 madre)
    {
        const qint32 id = m_siguienteId++;
        const QString nombre = QStringLiteral("%1%2").arg(hembra ? u'H' : u'M').arg(id, 5, 10, QChar(u'0'));
        const QVariant ahora = QDateTime(nac, QTime(12, 0));
        ejecutar(m_animal, {id, nombre, hembra, nac, padre, madre, QStringLiteral("REG-%1").arg(id), nac, ahora, ahora});
        ejecutar(m_ident, {id, nombre, QStringLiteral("ES%1").arg(id, 8, 10, QChar(u'0')),
                           QStringLiteral("N%1").arg(id), QStringLiteral("%1").arg(724000000000000LL + id)});
        const int r1 = m_razas[uniforme(0, 3)];
        const int r2 = m_razas[uniforme(0, 3)];
        if (r1 == r2)
            ejecutar(m_raza, {id, r1, 1, 1, 0, 0, 0});
        else
            ejecutar(m_raza, {id, r1, 1, 2, r2, 1, 2});
        ejecutar(m_pesaje, {id, nac, real(2.5, 5.0), QVariant()});
        if (hembra) {
            ejecutar(m_placeholder, {id});
            m_hembras.push_back({id, nac, {}, 0, nac.addMonths(kMesesAptitud)});
        } else {
            m_machos.push_back({id, nac, {}});
        }
        return id;
    }

    void simularAnio(const QDate& anio)
    {
        const QDate finAnio = std::min(anio.addYears(1), m_o.fin);
        // Indexes, not references: newborns are added to the list while we walk it.
        const size_t cuantas = m_hembras.size();
        for (size_t i = 0; i < cuantas; ++i) {
            Hembra& h = m_hembras[i];
            if (h.salida.isValid())
                continue;
            QDate dia = std::max(h.libreDesde, anio);
            if (dia >= finAnio)
                continue;
            const qint32 toro = elegirToro(dia);
            // A heat, then the service that took (sometimes a second). No
            // event goes past the last day of the history: dia < finAnio.
            ejecutar(m_servicio, {h.id, dia, false, 0});
            QDate servicio = dia.addDays(1);
            ejecutar(m_servicio, {h.id, servicio, true, toro});
            if (uniforme(0, 99) < 25) {
                const QDate segundo = servicio.addDays(uniforme(18, 24));
                if (segundo <= m_o.fin) {
                    servicio = segundo;
                    ejecutar(m_servicio, {h.id, servicio, true, toro});
                }
            }
            const QDate palp = servicio.addDays(45);
            const QDate parto = servicio.addDays(150);
            if (palp > m_o.fin) {
                h.libreDesde = parto;
                continue;
            }
            ejecutar(m_palpacion, {h.id, palp, 45, parto});
            if (uniforme(0, 99) < 3) {
                if (palp.addDays(20) <= m_o.fin)
                    ejecutar(m_aborto, {h.id, palp.addDays(20), 65});
                h.libreDesde = palp.addDays(40);
                continue;
            }
            if (parto > m_o.fin) {
                h.libreDesde = parto;
                continue;
            }
            ++h.partos;
            const int crias = uniforme(0, 99) < 45 ? 2 : 1;
            qint32 cria[2] = {0, 0};
            bool sexo[2] = {false, false};
            double peso[2] = {0, 0};
            for (int k = 0; k < crias; ++k) {
                sexo[k] = uniforme(0, 1) == 1;
                peso[k] = std::round(real(2.5, 5.0) * 10) / 10;
                if (m_siguienteId <= m_o.animales) {
                    cria[k] = nuevoAnimal(sexo[k], parto, toro, h.id);
                    const QDate destete = parto.addDays(uniforme(45, 60));
                    if (destete <= m_o.fin) {
                        ejecutar(m_destete, {cria[k], destete});
                        ejecutar(m_fechaDestete, {destete, cria[k]});
                        ejecutar(m_pesaje, {cria[k], destete, real(14, 22), QVariant()});
                        if (!sexo[k])
                            m_machos.back().destete = destete;
                    }
                }
            }
            ejecutar(m_parto, {h.id, h.partos, parto, cria[0], sexo[0], peso[0], cria[1], crias > 1 ? QVariant(sexo[1]) : QVariant(false),
                               peso[1]});
            // Lactation: a recording every fortnight, then drying-off.
            const int largo = uniforme(180, 240);
            const int grupo = m_grupos[size_t(uniforme(0, 1))];
            const QDate secado = parto.addDays(largo);
            // She leaves the dry group the day she joins a milking one.
            if (parto.addDays(3) <= m_o.fin) {
                if (h.enSecas)
                    ejecutar(m_cerrarGrupo, {parto.addDays(3), m_grupos[2], h.id});
                h.enSecas = false;
                ejecutar(m_grupo, {grupo, h.id, parto.addDays(3), secado <= m_o.fin ? QVariant(secado) : QVariant()});
            }
            double litros = real(1.8, 3.2);
            bool primero = true;
            for (int d = 5; d < largo; d += 15) {
                const QDate f = parto.addDays(d);
                if (f > m_o.fin)
                    break;
                ejecutar(m_control, {h.id, f, std::round(litros * 100) / 100, primero, real(5, 8), real(4.5, 6.5), d});
                primero = false;
                litros *= d < 60 ? 1.03 : 0.96;
            }
            for (int d = 0; d < largo; d += 60) {
                const QDate f = parto.addDays(d + 10);
                if (f > m_o.fin)
                    break;
                const double cc = std::round(real(2.0, 4.0) * 4) / 4;
                ejecutar(m_pesaje, {h.id, f, real(45, 75), cc});
                ejecutar(m_condicion, {h.id, f, cc});
            }
            h.libreDesde = secado.addDays(uniforme(10, 40));
            // Culling: old or unlucky ewes and does leave; the dry group
            // closes on the day she leaves.
            if (uniforme(0, 99) < (h.partos >= 6 ? 40 : 4) && secado.addDays(20) <= m_o.fin)
                h.salida = secado.addDays(20);
            if (secado <= m_o.fin) {
                ejecutar(m_secado, {h.id, secado, largo});
                ejecutar(m_grupo, {m_grupos[2], h.id, secado, h.salida.isValid() ? QVariant(h.salida) : QVariant()});
                h.enSecas = !h.salida.isValid();
            }
            if (h.salida.isValid()) {
                const int motivo = uniforme(0, 9) == 0 ? 2 : 1;
                ejecutar(m_salida, {h.id, h.salida, motivo, real(45, 70), real(80, 160)});
                ejecutar(m_salidaAnimal, {h.salida, motivo, h.id});
            }
        }
        // Males are weighed each quarter once born; a quarter day that is
        // their birth or weaning day already has its weighing.
        for (const Macho& m : m_machos)
            for (int t = 0; t < 4; ++t) {
                const QDate f = anio.addDays(15 + 91 * t);
                if (f <= m.nacimiento || f == m.destete || f > m_o.fin)
                    continue;
                ejecutar(m_pesaje, {m.id, f, real(40, 110), QVariant()});
            }
    }

    // A male old enough on `dia` to sire, or 0 when there is none. A few
    // random picks, then the first fit one (the founders come first).
    qint32 elegirToro(const QDate& dia)
    {
        if (m_machos.empty())
            return 0;
        const QDate nacidoAntes = dia.addMonths(-kMesesAptitud);
        for (int intento = 0; intento < 8; ++intento) {
            const Macho& m = m_machos[size_t(uniforme(0, int(m_machos.size()) - 1))];
            if (m.nacimiento <= nacidoAntes)
                return m.id;
        }
        for (const Macho& m : m_machos)
            if (m.nacimiento <= nacidoAntes)
                return m.id;
        return 0;
    }

    std::shared_ptr<db::Connection> m_c;
    Opciones m_o;
    std::mt19937_64 m_rng;
    qint32 m_siguienteId = 1;
    qint64 m_eventos = 0;
    std::vector<Hembra> m_hembras;
    std::vector<Macho> m_machos;
    std::vector<int> m_razas, m_grupos;
    db::Statement m_animal, m_ident, m_raza, m_placeholder, m_parto, m_servicio, m_palpacion, m_pesaje, m_control,
        m_secado, m_destete, m_fechaDestete, m_condicion, m_grupo, m_cerrarGrupo, m_salida, m_salidaAnimal, m_entrada, m_aborto;
};

}  // namespace

Resumen Generar(const QString& plantilla, const QString& salida, const Opciones& opciones,
                const std::function<void(double)>& progreso)
{
    if (QFile::exists(salida))
        throw db::Error(db::err::kFileExists, QStringLiteral("El archivo %1 ya existe.").arg(salida));
    if (!QFile::copy(plantilla, salida))
        throw db::Error(db::err::kCannotOpen, QStringLiteral("No se pudo copiar la plantilla %1.").arg(plantilla));
    QFile::setPermissions(salida, QFile::ReadOwner | QFile::WriteOwner);
    try {
        Resumen r;
        {
            // A file of our own making that is removed on any failure: a large
            // cache and no syncing until the end keep millions of rows quick.
            db::OpenOptions abrir;
            abrir.mode = db::OpenMode::Exclusive;
            abrir.journal = db::Journal::Rollback;
            abrir.cacheKiB = 1024 * 1024;
            auto c = db::Connection::open(salida, FarmHandles::farmKey(), abrir);
            c->executeScript(QStringLiteral("PRAGMA synchronous = OFF"));
            db::Transaction t(c);
            Generador g(c, opciones);
            r = g.correr(progreso);
            t.commit();
        }
        return r;
    } catch (...) {
        QFile::remove(salida);
        QFile::remove(salida + QStringLiteral("-wal"));
        QFile::remove(salida + QStringLiteral("-shm"));
        throw;
    }
}

}  // namespace farmgen
