#include "multifarm/FuentesMultifinca.h"

#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "multifarm/MultifincaAciento.h"
#include "reports/ContadoresDias.h"
#include "reports/LecturaInforme.h"
#include "reports/SeleccionInformes.h"

#include <sqlite3.h>

#include <QElapsedTimer>

#include <algorithm>

using namespace Qt::StringLiterals;
using LecturaInforme::Fecha;

FuentesMultifinca::FuentesMultifinca() = default;
FuentesMultifinca::~FuentesMultifinca() = default;
FuentesMultifinca::FuentesMultifinca(FuentesMultifinca&&) noexcept = default;
FuentesMultifinca& FuentesMultifinca::operator=(FuentesMultifinca&&) noexcept = default;

namespace {

std::optional<double> numero(sqlite3_stmt* st, int col)
{
    if (sqlite3_column_type(st, col) == SQLITE_NULL)
        return std::nullopt;
    return sqlite3_column_double(st, col);
}

}  // namespace

FuentesMultifinca FuentesMultifinca::Leer(const std::shared_ptr<db::Connection>& c, const ParametrosInforme& estado,
                                          const QDate& hoy)
{
    FuentesMultifinca f;
    f.estado = estado;
    f.hoy = hoy;
    QElapsedTimer reloj;
    reloj.start();
    auto medir = [&](const QString& que) {
        f.segundos.emplace_back(que, double(reloj.nsecsElapsed()) / 1e9);
        reloj.restart();
    };
    ContadoresDias::CargarEdadesCategorias(*c, f.estado);
    f.motor = std::make_unique<SeleccionInformes::MotorSeleccion>(c, f.estado);
    const SeleccionInformes::MotorSeleccion& m = *f.motor;
    f.filasLeidas = m.filasLeidas();
    medir(u"selección"_s);

    for (const SeleccionInformes::Estancia& e : m.estancias()) {
        if (!m.esIncluido(e.id))
            continue;
        if (e.nacimiento.isValid())
            f.nacimientos.emplace(e.id, e.nacimiento);
        if (e.entrada.isValid()) {
            auto [it, nuevo] = f.entradas.emplace(e.id, e.entrada);
            if (!nuevo && e.entrada < it->second)
                it->second = e.entrada;
        }
    }
    for (const auto& [id, lista] : m.partos()) {
        if (!m.esIncluido(id))
            continue;
        std::vector<QDate>& v = f.partos[id];
        std::vector<Parto>& n = f.partosNumerados[id];
        for (const SeleccionInformes::Parto& p : lista)
            if (p.fecha.isValid()) {
                v.push_back(p.fecha);
                n.push_back({p.numero, p.fecha});
            }
        std::sort(v.begin(), v.end());
        std::stable_sort(n.begin(), n.end(), [](const Parto& a, const Parto& b) { return a.fecha < b.fecha; });
    }

    auto leer = [&](const QString& tabla, const QString& sql, auto&& fila) {
        db::Statement st = c->prepare(sql);
        sqlite3_stmt* raw = st.raw();
        qint64 n = 0;
        while (st.next()) {
            ++n;
            const qint32 id = sqlite3_column_int(raw, 0);
            if (m.esIncluido(id))
                fila(id, raw);
        }
        f.filasLeidas.emplace_back(tabla, n);
        medir(tabla);
    };
    leer(u"ControlLechero"_s,
         u"SELECT IDAnimal, Fecha, litros, EsPrimero FROM ControlLechero WHERE Fecha IS NOT NULL"_s,
         [&](qint32 id, sqlite3_stmt* st) {
             f.controles[id].push_back({Fecha(st, 1), numero(st, 2), sqlite3_column_int(st, 3) != 0});
         });
    leer(u"vw_ControlLechero"_s, u"SELECT IDAnimal, FechaSalida FROM vw_ControlLechero WHERE FechaSalida IS NOT NULL"_s,
         [&](qint32 id, sqlite3_stmt* st) { f.salidas[id] = Fecha(st, 1); });
    leer(u"Secado"_s, u"SELECT IDAnimal, Fecha FROM Secado WHERE Fecha IS NOT NULL"_s,
         [&](qint32 id, sqlite3_stmt* st) { f.secados[id].push_back(Fecha(st, 1)); });
    leer(u"vw_destete"_s, u"SELECT IDAnimal, Fecha, nacimiento, Sexo FROM vw_destete WHERE Fecha IS NOT NULL"_s,
         [&](qint32 id, sqlite3_stmt* st) {
             f.destetes.push_back({id, Fecha(st, 1), Fecha(st, 2), LecturaInforme::SiNo(st, 3)});
         });
    leer(u"vw_pesajes"_s,
         u"SELECT IDAnimal, Fecha, nacimiento, peso, sexo FROM vw_pesajes WHERE Fecha IS NOT NULL"_s,
         [&](qint32 id, sqlite3_stmt* st) {
             Pesaje p{id, Fecha(st, 1), Fecha(st, 2), numero(st, 3), LecturaInforme::SiNo(st, 4)};
             if (p.peso)
                 f.pesos[id].emplace_back(p.fecha, *p.peso);
             f.pesajes.push_back(std::move(p));
         });
    leer(u"CaloresServicios"_s,
         u"SELECT IDAnimal, Fecha, EsServicio FROM CaloresServicios WHERE Fecha IS NOT NULL"_s,
         [&](qint32 id, sqlite3_stmt* st) {
             const QDate d = Fecha(st, 1);
             f.celos[id].push_back(d);
             if (LecturaInforme::SiNo(st, 2) == 1)
                 f.servicios[id].push_back(d);
         });
    leer(u"vw_Palpaciones"_s,
         u"SELECT IDAnimal, FechaConcepcion FROM vw_Palpaciones WHERE FechaConcepcion IS NOT NULL"_s,
         [&](qint32 id, sqlite3_stmt* st) {
             const QDate d = Fecha(st, 1);
             f.concepciones[id].push_back(d);
             f.filasConcepcion.emplace_back(id, d);
         });
    // Each animal's rows by day, in the order read within a day: sorted
    // here rather than by the statements, which would sort every row.
    auto porDia = [](auto& mapa, auto fecha) {
        for (auto& [id, v] : mapa)
            std::stable_sort(v.begin(), v.end(), [&](const auto& a, const auto& b) { return fecha(a) < fecha(b); });
    };
    porDia(f.controles, [](const Control& x) { return x.fecha; });
    const auto dia = [](const QDate& d) { return d; };
    porDia(f.secados, dia);
    porDia(f.servicios, dia);
    porDia(f.celos, dia);
    porDia(f.concepciones, dia);
    porDia(f.pesos, [](const std::pair<QDate, double>& x) { return x.first; });
    medir(u"orden por día"_s);

    {
        db::Statement st = c->prepare(u"SELECT Maxima FROM Categorias WHERE IDCategoria = 5"_s);
        if (st.next())
            f.maximaCategoria5 = st.isNull(0) ? QString() : MultifincaAciento::Texto(st.value(0));
    }

    // The pastures count every row of the farm, whatever the selection.
    auto todas = [&](const QString& tabla, const QString& sql, auto&& fila) {
        db::Statement st = c->prepare(sql);
        qint64 n = 0;
        while (st.next()) {
            ++n;
            fila(st.raw());
        }
        f.filasLeidas.emplace_back(tabla, n);
        medir(tabla);
    };
    todas(u"HistoricoDron"_s,
          u"SELECT Fecha, Energia, Proteina, FDN, FDA, Potasio, Fosforo, Magnesio, Calcio, Cobre, Hierro, Zinc, "
          "Manganeso, Boro, Azufre FROM HistoricoDron WHERE Fecha IS NOT NULL"_s,
          [&](sqlite3_stmt* st) {
              Dron d{Fecha(st, 0), {}};
              for (int k = 0; k < 14; ++k)
                  d.v[size_t(k)] = numero(st, k + 1);
              f.drones.push_back(d);
          });
    todas(u"Aforos"_s, u"SELECT Fecha, Aforo FROM Aforos WHERE Fecha IS NOT NULL"_s,
          [&](sqlite3_stmt* st) { f.aforos.emplace_back(Fecha(st, 0), numero(st, 1)); });
    todas(u"Carbono"_s, u"SELECT Fecha, Carbono FROM Carbono WHERE Fecha IS NOT NULL"_s,
          [&](sqlite3_stmt* st) { f.carbonos.emplace_back(Fecha(st, 0), numero(st, 1)); });
    auto texto = [](sqlite3_stmt* st, int col) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
        return t ? QString::fromUtf8(t) : QString();
    };
    todas(u"DatosCelular"_s, u"SELECT Control, Valor FROM DatosCelular ORDER BY rowid"_s,
          [&](sqlite3_stmt* st) { f.celulares.emplace_back(texto(st, 0), texto(st, 1)); });
    todas(u"DatosEmail"_s, u"SELECT Control, Valor FROM DatosEmail ORDER BY rowid"_s,
          [&](sqlite3_stmt* st) { f.correos.emplace_back(texto(st, 0), texto(st, 1)); });
    return f;
}
