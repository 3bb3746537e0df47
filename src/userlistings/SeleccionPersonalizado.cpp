#include "userlistings/SeleccionPersonalizado.h"

#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/KeyTable.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"
#include "listings/columns/ProduccionAnimal.h"
#include "listings/columns/ValoresAnimal.h"
#include "listings/pipeline/Incluidos.h"
#include "listings/pipeline/SeleccionListado.h"
#include "listings/pipeline/TablasListado.h"
#include "userlistings/IndicePorAnimal.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace personalizado {

namespace {

const QString kModulo = u"CPersonalizado"_s;

// How a kind's chosen values combine.
enum class Forma {
    Cualquiera,  // any one value: the animal's text equals it
    Cada,        // each value narrows in turn
    Cuantitativa,
    Personalizado,  // cuts Personalizado's rows by one of its columns
    Salud,          // sets the treatment table of the next two kinds
};

struct Tipo {
    const char16_t* subsistema;
    const char16_t* item;
    int tipo;
    Forma forma;
};

// The kinds, in the order they are judged.
const Tipo kTipos[] = {
    {u"Poblacion", u"Categoría", 1, Forma::Cualquiera},
    {u"Poblacion", u"Grupo", 1, Forma::Cualquiera},
    {u"Poblacion", u"Identificación", 1, Forma::Cualquiera},
    {u"Poblacion", u"Sexo", 1, Forma::Cualquiera},
    {u"Poblacion", u"Toro Padre", 1, Forma::Cualquiera},
    {u"Poblacion", u"Vaca Madre", 1, Forma::Cualquiera},
    {u"Poblacion", u"Microchip", 1, Forma::Cualquiera},
    {u"Poblacion", u"Color", 1, Forma::Cualquiera},
    {u"Poblacion", u"Familia", 1, Forma::Cualquiera},
    {u"Reproduccion", u"Toro Servicio", 1, Forma::Cualquiera},
    {u"Reproduccion", u"Vacia/Preñada", 1, Forma::Cualquiera},
    {u"Reproduccion", u"ServidaEmbrion", 1, Forma::Cualquiera},
    {u"Reproduccion", u"NacidaEmbrion", 1, Forma::Cualquiera},
    {u"Reproduccion", u"TipoConcepcion", 1, Forma::Cualquiera},
    {u"Reproduccion", u"ObservacionParto", 1, Forma::Cualquiera},
    {u"Reproduccion", u"TipoParto", 1, Forma::Cualquiera},
    {u"Produccion", u"Lactante/Seca", 1, Forma::Cualquiera},
    {u"Praderas", u"Identificación Pradera", 1, Forma::Cada},
    {u"OrigenDestino", u"Destinos", 1, Forma::Cada},
    {u"OrigenDestino", u"Origenes", 1, Forma::Cada},
    {u"OrigenDestino", u"Motivo_Entrada", 1, Forma::Cada},
    {u"OrigenDestino", u"Motivo_Salida", 1, Forma::Cada},
    {u"ProdInVitro", u"Sesion OPU", 1, Forma::Personalizado},
    {u"ProdInVitro", u"Donadora", 1, Forma::Personalizado},
    {u"ProdInVitro", u"Tipo Embrion", 1, Forma::Personalizado},
    {u"ProdInVitro", u"Protocolo", 1, Forma::Personalizado},
    {u"ProdInVitro", u"Tecnico", 1, Forma::Personalizado},
    {u"Kardex", u"TablaSalud", 2, Forma::Salud},
    {u"Kardex", u"Elemento", 1, Forma::Cualquiera},
    {u"Kardex", u"CuentaKardex", 1, Forma::Cualquiera},
    {u"Poblacion", u"EdadMeses", 2, Forma::Cuantitativa},
    {u"Poblacion", u"NumeroParto", 2, Forma::Cuantitativa},
    {u"Reproduccion", u"DiasAbiertos", 2, Forma::Cuantitativa},
    {u"Reproduccion", u"DiasGestacion", 2, Forma::Cuantitativa},
    {u"Reproduccion", u"NumeroServicios", 2, Forma::Cuantitativa},
    {u"Reproduccion", u"DiasUltServ", 2, Forma::Cuantitativa},
    {u"Produccion", u"UltProdLeche", 2, Forma::Cuantitativa},
    {u"Produccion", u"ProdPromLeche", 2, Forma::Cuantitativa},
    {u"Produccion", u"ProdAcumulada", 2, Forma::Cuantitativa},
    {u"Produccion", u"Prod305dias", 2, Forma::Cuantitativa},
    {u"Produccion", u"CondicionCorporal", 2, Forma::Cuantitativa},
    {u"Produccion", u"Peso", 2, Forma::Cuantitativa},
};

// The column of Personalizado each in-vitro kind cuts by.
QString columnaInVitro(const QString& item)
{
    static const QHash<QString, QString> t = {
        {u"Sesion OPU"_s, u"idsesionopu"_s}, {u"Donadora"_s, u"donadora"_s}, {u"Tipo Embrion"_s, u"calidadembrion"_s},
        {u"Protocolo"_s, u"protocolo"_s},    {u"Tecnico"_s, u"tecnico"_s},
    };
    return t.value(item);
}

// The filter's values of each kind, through two statements a judging
// prepares once (a kind is looked up forty times a judging).
class ValoresFiltro {
public:
    explicit ValoresFiltro(db::Connection& c) : m_c(c) {}
    QStringList de(const Tipo& t)
    {
        // Quantitative values in text order: "<" before "=" before ">".
        std::optional<db::Statement>& st = t.tipo == 2 ? m_porValor : m_porFila;
        if (!st)
            st.emplace(m_c.prepare(t.tipo == 2 ? u"SELECT Valor FROM Filtro WHERE Subsistema = ? AND Item = ? AND Tipo = ? "
                                                 "ORDER BY Valor COLLATE BINARY"_s
                                               : u"SELECT Valor FROM Filtro WHERE Subsistema = ? AND Item = ? AND Tipo = ? "
                                                 "ORDER BY rowid"_s));
        else
            st->reset();
        st->bindAll({QString::fromUtf16(t.subsistema), QString::fromUtf16(t.item), t.tipo});
        QStringList r;
        while (st->next())
            r << st->value(0).toString();
        st->reset();
        return r;
    }

private:
    db::Connection& m_c;
    std::optional<db::Statement> m_porValor, m_porFila;
};

using basListados::TextosPorAnimal;

QSet<qint32> animales(db::Connection& c, const QString& sql, const QVariantList& p)
{
    QSet<qint32> r;
    db::Statement st = c.prepare(sql);
    st.bindAll(p);
    while (st.next())
        r.insert(st.value(0).toInt());
    return r;
}


// The latest calving of each animal on or before `hasta` (a date), as text.
const QString kUltimoParto =
    u"(SELECT IDAnimal, MAX(substr(Fecha, 1, 10)) AS Parto FROM Partos WHERE Fecha < ?%1 GROUP BY IDAnimal)"_s;

// The animals whose text (by kind) equals one of the values, letter case
// and blanks counted.
std::function<bool(qint32)> algunTexto(QHash<qint32, QString> t, const QStringList& valores)
{
    return [t = std::move(t), valores](qint32 id) {
        const auto it = t.constFind(id);
        const QString v = it == t.cend() ? QString() : *it;
        return valores.contains(v);
    };
}

bool tieneColumna(db::Connection& c, const QString& tabla, const QString& columna)
{
    const QStringList cols = c.columnNames(tabla);
    return std::any_of(cols.begin(), cols.end(),
                       [&](const QString& n) { return n.compare(columna, Qt::CaseInsensitive) == 0; });
}

QString marcas(qsizetype n)
{
    QStringList m;
    for (qsizetype i = 0; i < n; ++i)
        m << u"?"_s;
    return m.join(u", "_s);
}

QVariantList comoVariantes(const QStringList& l)
{
    QVariantList r;
    for (const QString& s : l)
        r << s;
    return r;
}

// Deletes the rows of Personalizado whose column holds none of the values
// (a Null cell stays); without the column, every row.
void cortarPersonalizado(db::Connection& c, const QString& columna, const QStringList& valores)
{
    if (!tieneColumna(c, u"Personalizado"_s, columna)) {
        c.execute(u"DELETE FROM Personalizado"_s);
        return;
    }
    c.execute(u"DELETE FROM Personalizado WHERE %1 COLLATE NOCASE_ES NOT IN (%2)"_s.arg(db::quoteIdentifier(columna),
                                                                                      marcas(valores.size())),
              comoVariantes(valores));
}

class Juicio {
public:
    Juicio(db::Connection& c, const OpcionesSeleccion& o) : m_c(c), m_o(o), m_f(basFunciones::ObtenerFechasListados()) {}

    std::vector<qint32> filas;
    // The handler said to leave the run: the kinds after stop, and the rows
    // stay as the last finished kind left them.
    bool terminado = false;

    // The run's shared readings serve this judging when they cover its date
    // and its rows (read before any kind narrows them).
    void compartir()
    {
        if (m_o.lecturas && m_o.lecturas->Cubre(m_c, m_f.Proyeccion, filas))
            m_l = m_o.lecturas;
    }

    void juzgar(const Tipo& t, const QStringList& valores)
    {
        const QString item = QString::fromUtf16(t.item);
        switch (t.forma) {
        case Forma::Salud:
            // No row, or "Curativa" first: the curative treatments.
            m_curativa = valores.isEmpty() || valores.first() == u"Curativa"_s;
            return;
        case Forma::Personalizado:
            cortarPersonalizado(m_c, columnaInVitro(item), valores);
            return;
        case Forma::Cada:
            for (const QString& v : valores) {
                std::function<bool(qint32)> pasa = probar([&] { return cadaValor(item, v); });
                if (terminado)
                    return;
                quedar(pasa);
            }
            if (item == u"Identificación Pradera"_s && (m_o.codigoListado == 39 || m_o.codigoListado == 40)
                && tieneColumna(m_c, u"Personalizado"_s, u"Potrero"_s))
                m_c.execute(u"DELETE FROM Personalizado WHERE Potrero NOT IN (SELECT Valor FROM Filtro WHERE "
                            "Subsistema = 'Praderas' AND Item = 'Identificación Pradera' AND Tipo = 1)"_s);
            return;
        case Forma::Cualquiera:
        case Forma::Cuantitativa: {
            const std::function<bool(qint32)> pasa = probar([&] {
                return t.forma == Forma::Cuantitativa ? cuantitativo(item, valores) : cualquiera(item, valores);
            });
            if (terminado)
                return;
            quedar(pasa);
            if (item == u"Elemento"_s) {
                // The rows of other treatments go, even for the animals kept.
                for (const QString& col : {u"DescripcionTratamiento"_s, u"Tratamiento"_s})
                    if (tieneColumna(m_c, u"Personalizado"_s, col))
                        m_c.execute(u"DELETE FROM Personalizado WHERE %1 COLLATE NOCASE_ES NOT IN (%2)"_s.arg(
                                        db::quoteIdentifier(col), marcas(valores.size())),
                                    comoVariantes(valores));
            }
            return;
        }
        }
    }

private:
    // The animals still to judge, as a key table the limited reads join;
    // written again only when rows went.
    QString claves()
    {
        if (m_clavesEscritas != filas.size()) {
            m_claves = db::fillKeyTable(m_c, u"JuicioClaves"_s, QList<qint64>(filas.begin(), filas.end()));
            m_clavesEscritas = filas.size();
        }
        return m_claves;
    }

    enum class TrasFallo { OtraVez, Siguiente, Fin };

    // One read serves every animal still in play; when it fails it stands
    // for the test of each animal in turn, as a look-up per animal would:
    // the animal in hand is asked about, retry reads again for it, and past
    // it (listed in `perdidos`) the next animal's test reads again. The
    // first read that succeeds serves the animal in hand and the later ones.
    // Nothing when no read succeeded or `preguntar` said to stop.
    template <class T>
    std::optional<T> porAnimal(const std::function<T()>& leer,
                               const std::function<TrasFallo(const db::Error&)>& preguntar, QSet<qint32>& perdidos)
    {
        std::optional<db::Error> error;
        const auto intentar = [&]() -> std::optional<T> {
            try {
                return leer();
            } catch (const db::Error& e) {
                error.emplace(e);
            } catch (const std::exception& e) {
                error.emplace(db::err::kEngine, QString::fromLocal8Bit(e.what()));
            }
            return std::nullopt;
        };
        if (std::optional<T> r = intentar())
            return r;
        for (std::size_t i = 0; i < filas.size(); ++i) {
            if (i > 0)
                if (std::optional<T> r = intentar())
                    return r;
            for (;;) {
                const TrasFallo a = preguntar(*error);
                if (a == TrasFallo::Fin)
                    return std::nullopt;
                if (a == TrasFallo::Siguiente) {
                    perdidos.insert(filas[i]);
                    break;
                }
                if (std::optional<T> r = intentar())
                    return r;
            }
        }
        return std::nullopt;
    }

    // A kind whose reads fail goes to the central handler once per animal
    // still in play (an item missing from a row is passed over): retry reads
    // again, going on leaves that animal without a match, leaving ends the
    // run.
    std::function<bool(qint32)> probar(const std::function<std::function<bool(qint32)>()>& hacer)
    {
        QSet<qint32> perdidos;
        const std::optional<std::function<bool(qint32)>> pasa = porAnimal<std::function<bool(qint32)>>(
            hacer,
            [&](const db::Error& e) {
                if (e.number == db::err::kItemNotFound)
                    return TrasFallo::Fin;
                switch (ControlErrores::Interpretar(
                    ControlErrores::ManejoErrores(e.number, e.description, u"GenerarSeleccionados"_s, kModulo, 0))) {
                case ControlErrores::Accion::Reintentar:
                    return TrasFallo::OtraVez;
                case ControlErrores::Accion::Salir:
                    terminado = true;
                    return TrasFallo::Fin;
                case ControlErrores::Accion::Continuar:
                    break;
                }
                return TrasFallo::Siguiente;
            },
            perdidos);
        if (!pasa)
            return [](qint32) { return false; };
        return [pasa = *pasa, perdidos](qint32 id) { return !perdidos.contains(id) && pasa(id); };
    }

    // A look-up trapping its own failures, called once per animal: each
    // animal's failure is asked about under the look-up's name; retry reads
    // again, and gone on from or left, that animal's look-up gives what it
    // holds before its read, and the run goes on with the next animal.
    template <class T>
    std::optional<T> porAnimalPropia(const QString& nombre, const QString& modulo, int paso,
                                     const std::function<T()>& leer, QSet<qint32>& perdidos)
    {
        return porAnimal<T>(
            leer,
            [&](const db::Error& e) {
                return ControlErrores::Interpretar(ControlErrores::ManejoErrores(e.number, e.description, nombre, modulo, paso))
                               == ControlErrores::Accion::Reintentar
                           ? TrasFallo::OtraVez
                           : TrasFallo::Siguiente;
            },
            perdidos);
    }

    // The animals still in play whose value is an empty one the kind reads
    // (a birth date, a parent's name): each is an invalid use of Null for
    // the handler, asked again on retry; going on leaves the animal without
    // a match, leaving ends the run. Only the animals the kind's reading
    // left without a value (`tiene` false) are looked at, by `sql` over the
    // key table k of them (`params` bound to it). The animals reported
    // are added to `vacios` when given. False when the run ends.
    bool nulos(const std::function<bool(qint32)>& tiene, const QString& sql, const QVariantList& params = {},
               QSet<qint32>* reportados = nullptr)
    {
        QList<qint64> sinValor;
        for (const qint32 id : filas)
            if (!tiene(id))
                sinValor << id;
        if (sinValor.isEmpty())
            return true;
        const QSet<qint32> vacios = animales(
            m_c, sql.arg(db::fillKeyTable(m_c, u"JuicioNulos"_s, sinValor)), params);
        for (const qint32 id : filas) {
            if (!vacios.contains(id))
                continue;
            if (reportados)
                reportados->insert(id);
            if (!preguntarPorAnimal(ControlErrores::Err::UsoNoValidoDeNull, u"Uso no válido de Null"_s))
                return false;
        }
        return true;
    }

    // One animal's failure for the handler, asked again on retry; false when
    // the handler said to leave (the run ends).
    bool preguntarPorAnimal(long numero, const QString& descripcion)
    {
        for (;;) {
            const auto a = ControlErrores::Interpretar(
                ControlErrores::ManejoErrores(numero, descripcion, u"GenerarSeleccionados"_s, kModulo, 0));
            if (a == ControlErrores::Accion::Reintentar)
                continue;
            if (a == ControlErrores::Accion::Salir) {
                terminado = true;
                return false;
            }
            return true;
        }
    }

    // A look-up that traps its own failures under its own name (see
    // porAnimalPropia): an animal gone past reads 0.
    QHash<qint32, double> propia(const QString& nombre, const QString& modulo,
                                 const std::function<QHash<qint32, double>()>& leer)
    {
        QSet<qint32> perdidos;
        QHash<qint32, double> r = porAnimalPropia<QHash<qint32, double>>(nombre, modulo, 1, leer, perdidos)
                                      .value_or(QHash<qint32, double>());
        for (const qint32 id : perdidos)
            r.insert(id, 0.0);
        return r;
    }

    // A text look-up that traps its own failures under its own name (see
    // porAnimalPropia): an animal gone past reads the empty text.
    QHash<qint32, QString> propiaTexto(const QString& nombre, const QString& modulo,
                                       const std::function<QHash<qint32, QString>()>& leer, int paso = 1)
    {
        QSet<qint32> perdidos;
        QHash<qint32, QString> r = porAnimalPropia<QHash<qint32, QString>>(nombre, modulo, paso, leer, perdidos)
                                       .value_or(QHash<qint32, QString>());
        for (const qint32 id : perdidos)
            r.remove(id);
        return r;
    }

    // The animals still in play whose value leaves the 16-bit range: each is
    // an overflow for the handler, asked again on retry; going on leaves the
    // animal without a match (added to `reportados`), leaving ends the run.
    // False when the run ends.
    bool desbordes(const QHash<qint32, double>& v, QSet<qint32>& reportados)
    {
        for (const qint32 id : filas) {
            const auto it = v.constFind(id);
            if (it == v.cend() || reportados.contains(id) || (*it >= -32768 && *it <= 32767))
                continue;
            reportados.insert(id);
            if (!preguntarPorAnimal(ControlErrores::Err::Desbordamiento, u"Desbordamiento"_s))
                return false;
        }
        return true;
    }

    // Each kind's test only looks its readings up, so an animal on two rows
    // is judged alike on both.
    void quedar(const std::function<bool(qint32)>& pasa)
    {
        std::erase_if(filas, [&](qint32 id) { return pasa(id) == m_o.invertir; });
    }

    std::function<bool(qint32)> cualquiera(const QString& item, const QStringList& valores)
    {
        const QDate p = m_f.Proyeccion;
        if (item == u"Categoría"_s)
            return algunTexto(basListados::Categorias(m_c, p, m_f.Final), valores);
        if (item == u"Grupo"_s) {
            QSet<qint32> en;
            for (const QString& v : valores) {
                std::optional<QSet<qint32>> leidos;
                if (!m_l && m_o.eventos)
                    leidos = m_o.eventos->EnGrupo(m_c, v, p);
                en.unite(m_l        ? m_l->EnGrupo(m_c, v, p)
                         : leidos ? *leidos
                                  : basListados::AnimalesEnGrupo(m_c, v, p));
            }
            return [en](qint32 id) { return en.contains(id); };
        }
        if (item == u"Identificación"_s) {
            QSet<qint32> elegidos;
            for (const QString& v : valores) {
                const QVariant id = m_c.scalar(
                    u"SELECT IDAnimal FROM Animales WHERE Nombre = ? COLLATE NOCASE_ES ORDER BY IDAnimal LIMIT 1"_s, {v});
                if (!id.isNull())
                    elegidos.insert(id.toInt());
            }
            return [elegidos](qint32 id) { return elegidos.contains(id); };
        }
        if (item == u"Sexo"_s || item == u"Toro Padre"_s || item == u"Vaca Madre"_s || item == u"Microchip"_s
            || item == u"Familia"_s) {
            const auto leer = [&] {
                return m_l           ? m_l->Identidad(m_c, item)
                       : m_o.eventos ? m_o.eventos->Identidad(m_c, item, filas)
                                     : TextosIdentidad(m_c, item, claves());
            };
            // The microchip look-up traps its own failures, as step 0.
            QHash<qint32, QString> textos =
                item == u"Microchip"_s ? propiaTexto(u"TieneMicrochip"_s, u"basListados"_s, leer, 0) : leer();
            const QString padre = item == u"Toro Padre"_s ? u"IDPadre"_s : u"IDMadre"_s;
            if ((item == u"Toro Padre"_s || item == u"Vaca Madre"_s)
                && !nulos([&textos](qint32 id) { return !textos.value(id).isEmpty(); },
                          u"SELECT a.IDAnimal FROM %1 k CROSS JOIN Animales a ON a.IDAnimal = k.id "
                          "JOIN Animales p ON p.IDAnimal = a.%2 WHERE a.%2 > 0 AND p.Nombre IS NULL"_s.arg(u"%1"_s, padre)))
                return [](qint32) { return false; };
            return algunTexto(std::move(textos), valores);
        }
        if (item == u"Color"_s)
            return algunTexto(propiaTexto(u"CargaColor"_s, u"basListados"_s,
                                          [&] { return TextosPorAnimal(m_c, u"SELECT IDAnimal, Color FROM Animales"_s); }, 0),
                              valores);
        if (item == u"Toro Servicio"_s) {
            // The latest service after the day of the latest calving up to the
            // date (a later hour of that day too) and before the date's day
            // names the sire; of one moment's, the last entered (the look-up by
            // date, newest first, reads its index backwards). Without a sire
            // number, or with one naming no animal, she matches nothing; a sire
            // without a name is an invalid use of Null for the handler.
            QHash<qint32, QString> toros;
            QSet<qint32> sinNombre;
            db::Statement st = m_c.prepare(
                u"SELECT a.IDAnimal, s.IDToro, t.IDAnimal, t.Nombre FROM Animales a "
                "JOIN (SELECT IDAnimal, substr(MAX(Fecha), 1, 10) AS Parto FROM Partos WHERE Fecha <= ?1 "
                "GROUP BY IDAnimal) u ON u.IDAnimal = a.IDAnimal "
                "JOIN CaloresServicios s ON s.rowid = (SELECT q.rowid FROM CaloresServicios q WHERE q.IDAnimal = a.IDAnimal "
                "AND q.EsServicio <> 0 AND q.Fecha < ?1 AND q.Fecha > u.Parto "
                "ORDER BY q.Fecha DESC, q.rowid DESC LIMIT 1) "
                "LEFT JOIN Animales t ON t.IDAnimal = s.IDToro WHERE a.Sexo IS NULL OR a.Sexo <> 0"_s);
            st.bindAll({p});
            while (st.next()) {
                if (st.isNull(1) || st.isNull(2))
                    continue;
                if (st.isNull(3))
                    sinNombre.insert(st.int32(0));
                else
                    toros.insert(st.int32(0), st.value(3).toString());
            }
            if (!sinNombre.isEmpty()
                && !nulos([&sinNombre](qint32 id) { return !sinNombre.contains(id); }, u"SELECT k.id FROM %1 k"_s))
                return [](qint32) { return false; };
            return algunTexto(std::move(toros), valores);
        }
        if (item == u"Vacia/Preñada"_s) {
            // The first letter, exactly; "V" also takes the served ("S").
            QStringList letras;
            for (const QString& v : valores)
                letras << v.left(1);
            const auto toma = [letras](const QString& e) {
                return std::any_of(letras.begin(), letras.end(), [&](const QString& letra) {
                    return !letra.isEmpty() && (letra == e || (letra == u"V"_s && e == u"S"_s));
                });
            };
            // The state traps its own failures, at the step the reading fails
            // at (see porAnimalPropia): an animal gone past has no state.
            bool enMemoria = false;
            QSet<qint32> perdidos;
            const std::optional<QHash<qint32, QString>> estados = porAnimal<QHash<qint32, QString>>(
                [&] {
                    std::optional<QHash<qint32, QString>> e;
                    if (m_l && m_l->EstadosEnMemoria(m_c)) {
                        enMemoria = true;
                        e.emplace();
                    } else if (m_l) {
                        e = m_l->Estados(m_c, p);
                    } else if (m_o.eventos) {
                        e = m_o.eventos->Estados(m_c, p, filas);
                    }
                    if (!e)
                        e = EstadosReproductivos(m_c, p, claves());
                    return *std::move(e);
                },
                [&](const db::Error& e) {
                    const int paso = basListados::PasoEstadoReproductivo(m_c, p);
                    return ControlErrores::Interpretar(
                               ControlErrores::ManejoErrores(e.number, e.description, u"VSP"_s, u"basListados"_s, paso))
                                   == ControlErrores::Accion::Reintentar
                               ? TrasFallo::OtraVez
                               : TrasFallo::Siguiente;
                },
                perdidos);
            if (!estados)
                return [](qint32) { return false; };
            if (enMemoria) {
                static const QString kNinguno;
                const LecturasInforme* l = m_l;
                const int dia = l->Dia(p);
                return [l, dia, toma, perdidos](qint32 id) {
                    const QString* e = perdidos.contains(id) ? nullptr : l->Estado(dia, id);
                    return toma(e ? *e : kNinguno);
                };
            }
            return [estados = *estados, toma, perdidos](qint32 id) {
                return !perdidos.contains(id) && toma(estados.value(id));
            };
        }
        if (item == u"ServidaEmbrion"_s) {
            // An embryo transfer after the day of the latest calving up to the
            // date (a later hour of that day too) and before the date's day.
            const QSet<qint32> si = animales(
                m_c,
                u"SELECT DISTINCT s.IDAnimal FROM CaloresServicios s JOIN (SELECT IDAnimal, substr(MAX(Fecha), 1, 10) "
                "AS Parto FROM Partos WHERE Fecha <= ?1 GROUP BY IDAnimal) u ON u.IDAnimal = s.IDAnimal "
                "WHERE s.EsTransferencia <> 0 AND s.Fecha > u.Parto AND s.Fecha < ?1"_s,
                {p});
            return [si, valores](qint32 id) { return valores.contains(si.contains(id) ? u"Si"_s : u"No"_s); };
        }
        if (item == u"NacidaEmbrion"_s)
            return algunTexto(TextosPorAnimal(m_c, u"SELECT IDAnimal, CASE WHEN IFNULL(TransferenciaEmbrion, 0) <> 0 THEN 'Si' "
                                          "ELSE 'No' END FROM Animales"_s),
                              valores);
        if (item == u"TipoConcepcion"_s)
            return algunTexto(propiaTexto(u"TipoServicio"_s, u"basListados"_s,
                                          [&] {
                                              return TextosPorAnimal(m_c, u"SELECT a.IDAnimal, t.Descripcion FROM "
                                                                          "Animales a JOIN TipoServicio t "
                                                                          "ON t.IDTipoServicio = a.IDTipoServicio"_s);
                                          }),
                              valores);
        if (item == u"ObservacionParto"_s || item == u"TipoParto"_s) {
            // The latest calving on or before the date, the day taken at
            // midnight (one later that day with a time of day comes after
            // it); its type from the catalogue the wizard offers (no type
            // reads as 0). Of two on that date, the one the date's index
            // gives first: the lower calving number.
            const QString lista = item == u"TipoParto"_s
                                      ? u"JOIN ListaTipoParto l ON l.IDTipoParto = IFNULL(pa.IDTipoParto, 0)"_s
                                      : u"JOIN ListaObsParto l ON l.IDObservacion = pa.IDObservacion"_s;
            const bool tipo = item == u"TipoParto"_s;
            return algunTexto(
                propiaTexto(tipo ? u"TipoUltimoParto"_s : u"ObservacionUltimoParto"_s,
                            tipo ? u"CPersonalizado"_s : u"basListados"_s,
                            [&] {
                                return TextosPorAnimal(
                                    m_c,
                                    u"SELECT pa.IDAnimal, l.descripcion FROM Partos pa "_s + lista
                                        + u" WHERE pa.rowid = (SELECT q.rowid FROM Partos q WHERE q.IDAnimal = "
                                          "pa.IDAnimal AND q.Fecha <= ?1 ORDER BY q.Fecha DESC, q.IDParto, q.rowid LIMIT 1)"_s,
                                    {p});
                            }),
                valores);
        }
        if (item == u"Lactante/Seca"_s) {
            return algunTexto(propiaTexto(u"CalculaLactanteSeca"_s, u"CPersonalizado"_s,
                                          [&] {
                                              std::optional<QHash<qint32, QString>> compartidos;
                                              if (m_l)
                                                  compartidos = m_l->Lactancias(m_c, p, filas);
                                              else if (m_o.eventos)
                                                  compartidos = m_o.eventos->Lactancias(m_c, p, filas);
                                              return compartidos ? *std::move(compartidos)
                                                                 : LactantesSecas(m_c, p, claves());
                                          }),
                              valores);
        }
        if (item == u"Elemento"_s || item == u"CuentaKardex"_s) {
            // A treatment of the chosen table in the period, by its
            // description or its account; the database compares the texts.
            const QString tabla = m_curativa ? u"Curativa"_s : u"PreventivaAplicada"_s;
            const QString union_ =
                item == u"Elemento"_s
                    ? u"JOIN ListaPreventiva b ON b.IDPreventiva = %1 WHERE b.DescripcionTratamiento COLLATE NOCASE_ES IN (%2)"_s
                          .arg(m_curativa ? u"t.IDTratamiento"_s : u"t.IDPreventiva"_s, marcas(valores.size()))
                    : u"JOIN ListaCuentasKardex b ON b.IDListaCuentasKardex = t.IDListaCuentasKardex "
                      "WHERE b.Descripcion COLLATE NOCASE_ES IN (%1)"_s.arg(marcas(valores.size()));
            QVariantList params = comoVariantes(valores);
            params << m_f.Inicial << m_f.Final.addDays(1);
            const QSet<qint32> con = animales(
                m_c,
                u"SELECT DISTINCT t.IDAnimal FROM %1 t %2 AND t.Fecha >= ? AND t.Fecha < ?"_s.arg(tabla, union_), params);
            return [con](qint32 id) { return con.contains(id); };
        }
        throw db::makeError(db::err::kItemNotFound, item);
    }

    std::function<bool(qint32)> cadaValor(const QString& item, const QString& v)
    {
        if (item == u"Identificación Pradera"_s) {
            const QSet<qint32> en =
                basListados::AnimalesEnPotrero(m_c, v, m_o.codigoListado, m_f.Inicial, m_f.Final, m_f.Proyeccion);
            return [en](qint32 id) { return en.contains(id); };
        }
        static const QHash<QString, QPair<QString, QString>> consultas = {
            {u"Destinos"_s,
             {u"SELECT IDDestino FROM ListaDestino WHERE Descripcion = ? ORDER BY rowid LIMIT 1"_s,
              u"SELECT DISTINCT IDAnimal FROM SalidaAnimales WHERE Destino = ?"_s}},
            {u"Origenes"_s,
             {u"SELECT Origen FROM EntradaAnimales WHERE Origen = ? COLLATE NOCASE_ES ORDER BY rowid LIMIT 1"_s,
              u"SELECT DISTINCT IDAnimal FROM EntradaAnimales WHERE Origen = ?"_s}},
            {u"Motivo_Entrada"_s,
             {u"SELECT IDMotivoEntrada FROM ListaMotivosEntrada WHERE NombreMotivo = ? ORDER BY rowid LIMIT 1"_s,
              u"SELECT DISTINCT IDAnimal FROM EntradaAnimales WHERE IDMotivoEntrada = ?"_s}},
            {u"Motivo_Salida"_s,
             {u"SELECT IDMotivoSalida FROM ListaMotivosSalida WHERE NombreMotivo = ? ORDER BY rowid LIMIT 1"_s,
              u"SELECT DISTINCT IDAnimal FROM SalidaAnimales WHERE IDMotivoSalida = ?"_s}},
        };
        const auto& [consultaClave, registros] = consultas.value(item);
        const QVariant k = m_c.scalar(consultaClave, {v});
        // A value that names nothing matches no animal.
        const QSet<qint32> con = k.isNull() ? QSet<qint32>() : animales(m_c, registros, {k});
        return [con](qint32 id) { return con.contains(id); };
    }

    // The bounds of an age or reproduction kind, whole numbers (the upper
    // one as typed with `superiorDecimal`). An upper bound that is no number
    // is a type mismatch for the handler: retry reads again, going on keeps
    // the upper bound last read in the run (0 before any), leaving ends it.
    basListados::PruebaCuantitativa limites(const QStringList& valores, bool superiorDecimal = false)
    {
        for (;;) {
            const basListados::PruebaCuantitativa p = basListados::LeerPrueba(valores, true, superiorDecimal, &m_superior);
            if (!p.superiorHeredado)
                return p;
            const auto a = ControlErrores::Interpretar(ControlErrores::ManejoErrores(
                ControlErrores::Err::TiposNoCoinciden, u"No coinciden los tipos"_s, u"GenerarSeleccionados"_s, kModulo, 0));
            if (a == ControlErrores::Accion::Reintentar)
                continue;
            if (a == ControlErrores::Accion::Salir)
                terminado = true;
            return p;
        }
    }

    std::function<bool(qint32)> cuantitativo(const QString& item, const QStringList& valores)
    {
        using basListados::LeerPrueba;
        using basListados::PruebaCuantitativa;
        const QDate p = m_f.Proyeccion;
        QHash<qint32, double> v;
        PruebaCuantitativa prueba;
        // How a missing value reads (-1 where a lone upper bound passes it).
        std::optional<double> falta;
        // The guard of the range, "=" and ">" forms (and, for some, of "<").
        std::function<bool(double)> guarda = [](double) { return true; };
        bool guardaMenor = false;
        QSet<qint32> vacios;
        if (item == u"EdadMeses"_s) {
            v = m_l           ? m_l->Edades(m_c, p, filas)
                : m_o.eventos ? m_o.eventos->Edades(m_c, p, filas)
                              : EdadesMeses(m_c, p, claves());
            if (!nulos([&v](qint32 id) { return v.contains(id); },
                       u"SELECT a.IDAnimal FROM %1 k CROSS JOIN Animales a ON a.IDAnimal = k.id WHERE a.Nacimiento IS NULL"_s))
                return [](qint32) { return false; };
            prueba = limites(valores);
        } else if (item == u"NumeroParto"_s) {
            v = basListados::NumerosParto(m_c, p);
            prueba = limites(valores);
            falta = -1;
            guarda = [](double x) { return x != -1; };
        } else if (item == u"DiasAbiertos"_s || item == u"DiasGestacion"_s) {
            v = item == u"DiasGestacion"_s
                    ? propia(u"ObtenerDiasGestacionPorUltimaPalpacionFecha"_s, u"CPALPACIONES"_s,
                             [&] { return DiasGestacionPorPalpacion(m_c, p); })
                : m_l ? m_l->DiasAbiertos(m_c, p, filas)
                      : DiasAbiertosAnimales(m_c, p, claves());
            prueba = limites(valores);
            falta = 0.0;  // an animal the read misses
            guarda = [](double x) { return x >= 0; };
            // A female not calved before the date and without the day she
            // became fit for breeding has no open days to compare: no match.
            if (item == u"DiasAbiertos"_s) {
                // Only the animals still to judge are looked at; the
                // fit-for-breeding days do not move with the date: read once
                // per run.
                if (!m_conFechaApta)
                    m_conFechaApta = animales(m_c,
                                              u"SELECT f.IDAnimal FROM %1 k CROSS JOIN sb_FechaApta f "
                                              "ON f.IDAnimal = k.id WHERE f.FechaApta IS NOT NULL"_s.arg(claves()),
                                              {});
                vacios = animales(m_c,
                                  u"SELECT a.IDAnimal FROM %1 k CROSS JOIN Animales a ON a.IDAnimal = k.id "
                                  "WHERE a.Sexo IS NOT NULL AND a.Sexo <> 0 "
                                  "AND NOT EXISTS (SELECT 1 FROM Partos p WHERE p.IDAnimal = a.IDAnimal AND p.Fecha < ?1)"_s
                                      .arg(claves()),
                                  {p});
                vacios.subtract(*m_conFechaApta);
                // Open days are 16-bit: beyond them an overflow for the
                // handler per animal, gone on from, no match.
                if (!desbordes(v, vacios))
                    return [](qint32) { return false; };
            }
        } else if (item == u"NumeroServicios"_s || item == u"DiasUltServ"_s) {
            v = item == u"NumeroServicios"_s
                    ? propia(u"NumeroServicios"_s, u"basListados"_s,
                             [&] { return basListados::NumerosServicios(m_c, p); })
                    : propia(u"DiasUltimoServicio"_s, u"CCalorServicio"_s, [&] { return DiasUltimoServicio(m_c, p); });
            prueba = limites(valores, true);
            falta = -1;
            guarda = [](double x) { return x >= 0; };
            guardaMenor = true;
        } else if (item == u"UltProdLeche"_s) {
            v = basListados::UltimosControlesLecheros(m_c, p);
            guarda = [](double x) { return x > -1; };
            guardaMenor = true;
            prueba = LeerPrueba(valores);
        } else if (item == u"ProdPromLeche"_s || item == u"ProdAcumulada"_s || item == u"Prod305dias"_s) {
            const QHash<qint32, basListados::Leche> leche = basListados::ProduccionesLecheras(m_c, p);
            for (auto it = leche.cbegin(); it != leche.cend(); ++it) {
                const QString& t = item == u"ProdPromLeche"_s   ? it->dias
                                   : item == u"ProdAcumulada"_s ? it->total
                                                                : it->total305;
                if (t != u"-"_s)
                    v.insert(it.key(), t.toDouble());
            }
            prueba = LeerPrueba(valores);
        } else if (item == u"CondicionCorporal"_s || item == u"Peso"_s) {
            std::optional<QHash<qint32, double>> compartidos;
            if (item == u"Peso"_s && m_l)
                compartidos = m_l->Pesos(m_c, p, filas);
            else if (item == u"Peso"_s && m_o.eventos)
                compartidos = m_o.eventos->Pesos(m_c, p, filas);
            v = compartidos                 ? *std::move(compartidos)
                : item == u"Peso"_s ? UltimosPesos(m_c, p, claves())
                                    : basListados::CondicionesCorporales(m_c, p);
            // The latest weighing or scoring up to the date with its value
            // empty is an invalid use of Null: that animal matches nothing.
            // Of one moment's rows, the first the date's look-up returns
            // through its index: the heaviest weighing, the last scoring.
            const QString tabla = item == u"Peso"_s ? u"Pesajes"_s : u"CondicionCorporal"_s;
            const QString columna = item == u"Peso"_s ? u"Peso"_s : u"Condicion"_s;
            const QString desempate = item == u"Peso"_s ? u"r.Peso DESC, r.rowid DESC"_s : u"r.rowid DESC"_s;
            if (!nulos([](qint32) { return false; },
                       u"SELECT k.id FROM %1 k WHERE (SELECT r.%3 IS NULL FROM %2 r WHERE r.IDAnimal = k.id "
                       "AND r.Fecha < ?1 ORDER BY r.Fecha DESC, %4 LIMIT 1) = 1"_s.replace(u"%2"_s, tabla)
                           .replace(u"%3"_s, columna)
                           .replace(u"%4"_s, desempate),
                       {p.addDays(1)}, &vacios))
                return [](qint32) { return false; };
            prueba = LeerPrueba(valores);
            falta = -1;
            guarda = [](double x) { return x != -1; };
        }
        if (terminado)
            return [](qint32) { return false; };
        if (!prueba.valida) {
            // A bound that is no number: a type mismatch for the handler.
            ControlErrores::ManejoErrores(ControlErrores::Err::TiposNoCoinciden, u"No coinciden los tipos"_s,
                                          u"GenerarSeleccionados"_s, kModulo, 0);
            return [](qint32) { return false; };
        }
        return [v = std::move(v), vacios = std::move(vacios), prueba, falta, guarda, guardaMenor](qint32 id) {
            if (vacios.contains(id))
                return false;
            const auto it = v.constFind(id);
            std::optional<double> x = it == v.cend() ? falta : std::optional<double>(*it);
            if (!x)
                return false;
            switch (prueba.variante) {
            case PruebaCuantitativa::Menor:
                return *x < prueba.b && (!guardaMenor || guarda(*x));
            case PruebaCuantitativa::Rango:
                return prueba.a < *x && *x < prueba.b && guarda(*x);
            case PruebaCuantitativa::Igual:
                return *x == prueba.a && guarda(*x);
            case PruebaCuantitativa::Mayor:
                return *x > prueba.a && guarda(*x);
            }
            return false;
        };
    }

    db::Connection& m_c;
    const OpcionesSeleccion& m_o;
    basFunciones::FechasListados m_f;
    bool m_curativa = false;
    // The upper bound of the last "<" row of an age or reproduction kind.
    double m_superior = 0;
    LecturasInforme* m_l = nullptr;
    std::size_t m_clavesEscritas = std::size_t(-1);
    QString m_claves;
    // The animals of the run with a fit-for-breeding day.
    std::optional<QSet<qint32>> m_conFechaApta;
};

}  // namespace

QHash<qint32, double> DiasGestacionPorPalpacion(db::Connection& c, const QDate& fecha)
{
    // The latest check from the day of the latest calving up to the date.
    return basListados::ValoresPorAnimal(c,
                   u"SELECT a.IDAnimal, CASE WHEN IFNULL(pl.DiasGestacion, 0) > 0 THEN pl.DiasGestacion + "
                   "CAST(round(julianday(?1) - julianday(substr(pl.Fecha, 1, 10))) AS INTEGER) ELSE 0 END "
                   "FROM Animales a LEFT JOIN "_s
                       + kUltimoParto.arg(2)
                       + u" u ON u.IDAnimal = a.IDAnimal "
                         "LEFT JOIN Palpaciones pl ON pl.rowid = (SELECT q.rowid FROM Palpaciones q "
                         "WHERE q.IDAnimal = a.IDAnimal AND q.Fecha IS NOT NULL AND q.Fecha >= IFNULL(u.Parto, '1900-01-01') "
                         "AND q.Fecha < ?2 ORDER BY q.Fecha DESC, q.rowid DESC LIMIT 1)"_s,
                   {fecha, fecha.addDays(1)});
}

QHash<qint32, double> DiasUltimoServicio(db::Connection& c, const QDate& fecha)
{
    return basListados::ValoresPorAnimal(c,
                   u"SELECT a.IDAnimal, CASE WHEN a.Sexo IS NULL OR a.Sexo <> -1 THEN -1 WHEN s.Dia IS NULL THEN 0 "
                   "WHEN EXISTS (SELECT 1 FROM Partos p WHERE p.IDAnimal = a.IDAnimal AND p.Fecha >= date(s.Dia, '+1 day') "
                   "AND p.Fecha < ?2) THEN 0 "
                   "ELSE CAST(round(julianday(?1) - julianday(s.Dia)) AS INTEGER) END FROM Animales a "
                   "LEFT JOIN (SELECT IDAnimal, MAX(substr(Fecha, 1, 10)) AS Dia FROM CaloresServicios "
                   "WHERE EsServicio <> 0 AND Fecha IS NOT NULL AND Fecha < ?2 GROUP BY IDAnimal) s ON s.IDAnimal = a.IDAnimal"_s,
                   {fecha, fecha.addDays(1)});
}

bool CortaPersonalizado(const QString& subsistema, const QString& item, int tipo)
{
    for (const Tipo& t : kTipos)
        if (subsistema == QStringView(t.subsistema) && item == QStringView(t.item) && tipo == t.tipo)
            return t.forma == Forma::Personalizado || item == u"Elemento"_s || item == u"Identificación Pradera"_s;
    return false;
}

bool GenerarSeleccionados(const std::shared_ptr<db::Connection>& c, const OpcionesSeleccion& o)
{
    return AtraparErrores(u"GenerarSeleccionados"_s, kModulo, [&] {
        basListados::TerminarLecturas(*c, u"Incluidos"_s);
        basListados::TerminarLecturas(*c, u"Personalizado"_s);
        Juicio j(*c, o);
        if (o.animales) {
            j.filas = *o.animales;
        } else {
            db::Statement st = c->prepare(u"SELECT CAST(Animal AS INTEGER) FROM Personalizado "
                                          "WHERE Animal IS NOT NULL ORDER BY rowid"_s);
            while (st.next())
                j.filas.push_back(st.int32(0));
        }
        db::Transaction t(c, db::Durability::WorkTables);
        if (o.verFiltro && c->hasTable(u"Filtro"_s)) {
            j.compartir();
            ValoresFiltro filtro(*c);
            for (const Tipo& tipo : kTipos) {
                const QStringList valores = filtro.de(tipo);
                // The treatment table is chosen whether or not it has a row.
                if (valores.isEmpty() && tipo.forma != Forma::Salud)
                    continue;
                // With no row left to judge only the kinds that cut
                // Personalizado themselves still have work.
                const QString item = QString::fromUtf16(tipo.item);
                if (j.filas.empty() && tipo.forma != Forma::Personalizado && tipo.forma != Forma::Salud
                    && item != u"Elemento"_s && item != u"Identificación Pradera"_s)
                    continue;
                j.juzgar(tipo, valores);
                if (j.terminado)
                    break;
            }
        }
        if (o.seleccion)
            *o.seleccion = j.filas;
        else
            basListados::EscribirIncluidos(*c, j.filas);
        t.commit();
    });
}

}  // namespace personalizado
