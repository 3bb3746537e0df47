#pragma once

// The pieces of the moves' builder (TrasladosPotrero.cpp): the days of the
// stays' dates, and the cells of the rows joined in memory, each made once
// per value by the copy's own cell expression.

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "listings/fast/ArenaValores.h"
#include "listings/fast/FilasEnMemoria.h"
#include "listings/pipeline/TablasListado.h"
#include "listings/population/OrdenGuardado.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>

#include <bit>
#include <cmath>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace basListados::poblacion::traslados {

using Qt::StringLiterals::operator""_s;

// A date's day number, or none.
struct Dia {
    bool hay = false;
    double dia = 0;
};

// The lock the threads that share a connection take in turn: it is opened
// without the engine's own lock, so its statements run one at a time. Kept
// with the connection, so every part that shares it takes the same one.
inline std::mutex& motorDe(db::Connection& c) { return c.state<std::mutex>("listados.turnoMotor"); }

// The turn of one of the threads that share the connection; none when the
// caller is the connection's only thread.
inline std::unique_lock<std::mutex> turno(std::mutex* motor)
{
    return motor ? std::unique_lock<std::mutex>(*motor) : std::unique_lock<std::mutex>();
}

// A stay's dates as day numbers, each distinct date's read once by the
// engine's own julianday: a long history has few dates and many stays,
// and the copy reads three days a row. The stays come in the order of one
// of their dates: the last text of each of the two is kept aside.
class Dias {
public:
    explicit Dias(db::Connection& c, std::mutex* motor = nullptr)
        : m_st(c.prepare(u"SELECT julianday(substr(?, 1, 10))"_s)), m_motor(motor)
    {
    }

    // `cual`: 0 the entry, 1 the exit.
    Dia de(const ArenaValores& l, const ValorLeido& v, int cual)
    {
        return v.tipo == kTipoTexto ? deTexto(l, v, m_ultimos[cual]) : leer(l, v);
    }

private:
    struct Ultimo {
        std::string texto;
        Dia dia;
        bool hay = false;
    };

    Dia deTexto(const ArenaValores& l, const ValorLeido& v, Ultimo& u)
    {
        const char* p = l.datos(v);
        if (u.hay && u.texto.size() == size_t(v.largo) && std::memcmp(u.texto.data(), p, size_t(v.largo)) == 0)
            return u.dia;
        const QByteArray clave = QByteArray::fromRawData(p, qsizetype(v.largo));
        Dia d;
        if (const auto it = m_vistos.constFind(clave); it != m_vistos.cend()) {
            d = *it;
        } else {
            d = leer(l, v);
            m_vistos.insert(QByteArray(clave.constData(), clave.size()), d);
        }
        u.texto.assign(p, size_t(v.largo));
        u.dia = d;
        u.hay = true;
        return d;
    }
    Dia leer(const ArenaValores& l, const ValorLeido& v)
    {
        const auto enTurno = turno(m_motor);
        m_st.reset();
        l.ligar(m_st, 1, v);
        if (!m_st.next())
            throw db::Error(0, u"El día de un traslado no se pudo leer."_s);
        Dia d;
        if (!m_st.isNull(0))
            d = {true, m_st.real(0)};
        m_st.reset();
        return d;
    }
    db::Statement m_st;
    std::mutex* m_motor;
    QHash<QByteArray, Dia> m_vistos;
    Ultimo m_ultimos[2];
};


// The listings' columns, both listings'.
namespace columnas {
enum Columna {
    kAnimal, kNombre, kMadre, kPadre, kRaza, kNacimiento, kEdad, kCategoria,
    kEdadMovida,  // at the entry (39) or the exit (40)
    kOrigen, kDestino,
    kDesde,  // the entry
    kHasta,  // the exit, or the period's end for an open stay (39)
    kDias,
    kColumnas
};
}  // namespace columnas

using Celda = basListados::Valor;

// The copy's cell of one column by its own cell expression over
// `expresion` of the bound value: a statement's step a value. With
// `motor`, threads share the connection and the cells' store (turno).
class Celdero {
public:
    Celdero(db::Connection& c, const FilasEnMemoria& f, int columna, const QString& expresion = u"?1"_s,
            std::mutex* motor = nullptr)
        : m_st(c.prepare(u"SELECT "_s + CeldaDeFuente(f.nombres.at(columna), f.tipos.at(columna), expresion))),
          m_motor(motor)
    {
    }
    template <class Ligar>
    Celda hacer(FilasEnMemoria& f, Ligar&& ligar)
    {
        const auto enTurno = turno(m_motor);
        m_st.reset();
        ligar(m_st);
        if (!m_st.next())
            throw db::Error(0, u"La celda no se pudo hacer."_s);
        const Celda r = basListados::guardar(f, m_st, 0);
        m_st.reset();
        return r;
    }

private:
    db::Statement m_st;
    std::mutex* m_motor;
};

// A column's cells by the stored value each is made of: a long history
// repeats a few thousand days and a few hundred paddocks over many rows.
// Texts are found by their bytes where their read keeps them; the rows in
// order of a date repeat it from one to the next.
class CeldasDeValor {
public:
    CeldasDeValor(db::Connection& c, const FilasEnMemoria& f, int columna, std::mutex* motor = nullptr)
        : m_celda(c, f, columna, u"?1"_s, motor)
    {
    }

    const Celda& de(FilasEnMemoria& f, const ArenaValores& l, const ValorLeido& v)
    {
        if (m_ultima && v.tipo == kTipoTexto && m_ultimo.tipo == kTipoTexto && v.largo == m_ultimo.largo
            && std::memcmp(l.datos(v), m_bytes, size_t(v.largo)) == 0)
            return *m_ultima;
        const Celda& r = buscar(f, l, v);
        if (v.tipo == kTipoTexto) {
            m_ultimo = v;
            m_bytes = l.datos(v);
            m_ultima = &r;
        }
        return r;
    }

private:
    const Celda& buscar(FilasEnMemoria& f, const ArenaValores& l, const ValorLeido& v)
    {
        auto hacer = [&] { return m_celda.hacer(f, [&](db::Statement& st) { l.ligar(st, 1, v); }); };
        switch (v.tipo) {
        case kTipoTexto:
        case kTipoBlob: {
            auto& m = v.tipo == kTipoTexto ? m_textos : m_blobs;
            const std::string_view clave = l.ver(v);
            if (const auto it = m.find(clave); it != m.end())
                return it->second;
            return m.emplace(clave, hacer()).first->second;
        }
        case kTipoEntero:
        case kTipoReal: {
            // A real by its bits: 0 and -0 are two values here.
            auto& m = v.tipo == kTipoEntero ? m_enteros : m_reales;
            const qint64 clave = v.tipo == kTipoEntero ? v.entero : std::bit_cast<qint64>(v.real);
            if (const auto it = m.find(clave); it != m.end())
                return it->second;
            return m.emplace(clave, hacer()).first->second;
        }
        default:
            if (!m_nulo)
                m_nulo = hacer();
            return *m_nulo;
        }
    }

    Celdero m_celda;
    std::unordered_map<std::string_view, Celda> m_textos, m_blobs;
    std::unordered_map<qint64, Celda> m_enteros, m_reales;
    std::optional<Celda> m_nulo;
    // The last text's cell (the maps' elements stay where they are).
    ValorLeido m_ultimo;
    const char* m_bytes = nullptr;
    const Celda* m_ultima = nullptr;
};

// The cells of a value worked out from a difference of days (an age, a
// stay's length), by the difference's bits: the engine subtracts the same
// two reals the same way. Whole differences, as plain dates give, are
// found by their number.
class CeldasDeDias {
public:
    CeldasDeDias(db::Connection& c, const FilasEnMemoria& f, int columna, const QString& expresion,
                 std::mutex* motor = nullptr)
        : m_celda(c, f, columna, expresion, motor), m_enteras(2 * kTope + 1, -1)
    {
    }

    const Celda& de(FilasEnMemoria& f, const Dia& a, const Dia& b)
    {
        if (!a.hay || !b.hay) {
            if (!m_nulo)
                m_nulo = m_celda.hacer(f, [](db::Statement& st) { st.bindNull(1); });
            return *m_nulo;
        }
        const double d = a.dia - b.dia;
        auto hacer = [&] { return m_celda.hacer(f, [d](db::Statement& st) { st.bindReal(1, d); }); };
        // -0 is no whole difference here: its bits differ from 0's.
        if (d > -kTope && d < kTope && d == std::trunc(d) && !(d == 0 && std::signbit(d))) {
            int& i = m_enteras[size_t(qint64(d) + kTope)];
            if (i < 0) {
                i = int(m_hechas.size());
                m_hechas.push_back(hacer());
            }
            return m_hechas[size_t(i)];
        }
        const qint64 clave = std::bit_cast<qint64>(d);
        if (const auto it = m_otras.find(clave); it != m_otras.end())
            return it->second;
        return m_otras.emplace(clave, hacer()).first->second;
    }

private:
    static constexpr qint64 kTope = 1 << 17;
    Celdero m_celda;
    std::vector<int> m_enteras;
    std::deque<Celda> m_hechas;  // its elements stay where they are
    std::unordered_map<qint64, Celda> m_otras;
    std::optional<Celda> m_nulo;
};


// A paddock's cells, by its key: a farm's paddocks are few and numbered
// from 1.
class CeldasPotrero {
public:
    CeldasPotrero(db::Connection& c, const FilasEnMemoria& f, int columna, std::mutex* motor = nullptr)
        : m_celdas(c, f, columna, motor)
    {
        db::Statement st = c.prepare(u"SELECT IDPotrero, Nombre FROM temp.PotrerosTraslado"_s);
        while (st.next())
            m_nombres.emplace(st.int64(0), m_lectura.leer(st, 1));
    }

    // The views' joins find a paddock by the key's whole number alone (the
    // column's affinity left any other value as one that is no key).
    const Celda& de(FilasEnMemoria& f, const ValorLeido& potrero)
    {
        if (potrero.tipo != kTipoEntero || potrero.entero < 0 || potrero.entero >= kTope)
            return buscar(f, potrero);
        if (size_t(potrero.entero) >= m_porClave.size())
            m_porClave.resize(size_t(potrero.entero) + 1, nullptr);
        const Celda*& c = m_porClave[size_t(potrero.entero)];
        if (!c)
            c = &buscar(f, potrero);
        return *c;
    }

private:
    static constexpr qint64 kTope = 1 << 16;
    const Celda& buscar(FilasEnMemoria& f, const ValorLeido& potrero)
    {
        const ValorLeido sinNombre;
        const auto it = potrero.tipo == kTipoEntero ? m_nombres.find(potrero.entero) : m_nombres.end();
        return m_celdas.de(f, m_lectura, it == m_nombres.end() ? sinNombre : it->second);
    }
    ArenaValores m_lectura;
    std::unordered_map<qint64, ValorLeido> m_nombres;
    CeldasDeValor m_celdas;
    std::vector<const Celda*> m_porClave;
};

}  // namespace basListados::poblacion::traslados
