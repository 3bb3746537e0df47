#include "userlistings/CPersonalizado.h"

#include "userlistings/ApoyoPersonalizado.h"

#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/ParametrosInforme.h"
#include "core/basFunciones.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/KeyTable.h"
#include "core/db/MultiRowInsert.h"
#include "core/db/SchemaObjects.h"
#include "core/db/SqlFunctions.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"
#include "listings/columns/TiposColumna.h"
#include "listings/columns/ValoresAnimal.h"
#include "listings/custom/AsistenteReportes.h"
#include "listings/custom/ComposicionPersonalizado.h"
#include "listings/pipeline/EstadoListado.h"
#include "listings/pipeline/GruposListado.h"
#include "listings/pipeline/Incluidos.h"
#include "listings/pipeline/MarcasSql.h"
#include "listings/pipeline/SeleccionListado.h"
#include "listings/pipeline/TablasListado.h"
#include "listings/pipeline/TotalesListado.h"
#include "listings/pipeline/basListados.h"
#include "reports/SeleccionInformes.h"
#include "userlistings/FiltrosPersonalizados.h"
#include "userlistings/ImprimirPersonalizado.h"
#include "userlistings/IndicePorAnimal.h"
#include "userlistings/NombresCalculados.h"
#include "userlistings/SeleccionPersonalizado.h"
#include "utilities/basReportes.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <unordered_map>
#include <vector>

using namespace Qt::StringLiterals;

namespace personalizado {

using namespace apoyo;

QString SinPuntoYComaFinal(const QString& sql)
{
    QString r = sql;
    while (!r.isEmpty() && r.back().isSpace())
        r.chop(1);
    if (r.endsWith(u';'))
        r.chop(1);
    return r;
}

CPersonalizado::CPersonalizado(std::shared_ptr<db::Connection> c, IPasoCalculado* paso) : m_c(std::move(c)), m_paso(paso) {}

CPersonalizado::~CPersonalizado() = default;

void CPersonalizado::setPasoCalculado(IPasoCalculado* paso) { m_paso = paso; }

void CPersonalizado::MantenerUltimos(bool mantener)
{
    m_mantenerUltimos = mantener;
    if (m_conjuntos)
        m_conjuntos->olvidarEscrita();
    m_ultimosLeidos.reset();
    m_eventos = mantener ? std::make_unique<EventosReproductivos>() : nullptr;
}

void CPersonalizado::CompartirLecturas(const QList<QDate>& fechas)
{
    m_lecturas = fechas.isEmpty() ? nullptr : std::make_unique<LecturasInforme>(fechas);
}

void CPersonalizado::calcular(const QString* filas, const QStringList& esperan)
{
    m_totalesDelPaso.reset();
    m_sello.reset();
    if (m_paso) {
        m_paso->Calcular(*m_c, kPersonalizado);
        return;
    }
    if (filas)
        m_pasoPorDefecto.CalcularFilas(*m_c, kPersonalizado, *filas, esperan);
    else
        m_pasoPorDefecto.Calcular(*m_c, kPersonalizado);
    m_totalesDelPaso = m_pasoPorDefecto.TomarTotales();
}

std::optional<CPersonalizado::Sello> CPersonalizado::sello() const
{
    try {
        return Sello{m_c->totalChanges(), m_c->scalar(u"PRAGMA schema_version"_s).toLongLong(),
                     m_c->scalar(u"PRAGMA data_version"_s).toLongLong(), m_c->rollbacks()};
    } catch (const db::Error&) {
        return std::nullopt;
    }
}

QString CPersonalizado::columnaReal(const QString& tabla, const QString& nombre) const
{
    const QString buscado = basListados::SinCorchetes(nombre);
    for (const QString& n : m_c->columnNames(tabla))
        if (n.compare(buscado, Qt::CaseInsensitive) == 0)
            return n;
    return {};
}

void CPersonalizado::leerUltimos(std::optional<bool> ultimosDe, int tablas)
{
    if (ultimosDe && !(m_mantenerUltimos && m_ultimosLeidos == ultimosDe && (m_ultimosTablas & tablas) == tablas)) {
        m_ultimosLeidos.reset();
        ultimos(*m_c, *ultimosDe, tablas);
        m_ultimosLeidos = ultimosDe;
        m_ultimosTablas = tablas;
    }
}

bool CPersonalizado::reconstruir(const QString& procedimiento, const QString& select, bool deCampos,
                                 std::optional<bool> ultimosDe, int tablas, const QStringList& constantes)
{
    return AtraparErrores(procedimiento, kModulo, [&] {
        basListados::TerminarLecturas(*m_c, kPersonalizado);
        leerUltimos(ultimosDe, tablas);
        // The source is checked (compiled) before anything changes.
        QStringList nombres;
        {
            db::Statement st = m_c->prepare(select);
            for (int i = 0; i < st.columnCount(); ++i)
                nombres << st.columnName(i);
        }
        if (nombres.isEmpty())
            throw db::makeError(db::err::kItemNotFound, procedimiento);
        QStringList celdas;
        for (const QString& n : nombres)
            celdas << u"CAST(x.%1 AS TEXT)"_s.arg(db::quoteIdentifier(n));
        m_calculoPendiente = false;
        m_periodoVerificado.reset();
        m_conjuntos.reset();
        db::Transaction t(m_c, db::Durability::WorkTables);
        db::dropWorkTable(*m_c, u"Personalizado"_s);
        m_c->execute(crear(kPersonalizado, nombres));
        // Every cell a text or Null, which the TEXT columns keep as given.
        const auto filas = [&](const QStringList& cuales) {
            return u"SELECT %1 FROM (%2) AS x"_s.arg(cuales.join(u", "_s), select);
        };
        bool diferido = false;
        if (deCampos && !m_paso && !m_diferirCalculo && nombres.size() > 1) {
            // The default pass takes the rows as the select gives them and
            // writes each once, finished: the table is not filled first to
            // be read back and emptied. The columns that only wait for it
            // are not read.
            QStringList leidas;
            for (qsizetype i = 0; i < nombres.size(); ++i)
                if (i == 0 || !constantes.contains(nombres.at(i)))
                    leidas << celdas.at(i);
            const QString sql = filas(leidas);
            calcular(&sql, constantes);
        } else {
            m_c->execute(u"INSERT INTO Personalizado "_s + filas(celdas));
            diferido = m_diferirCalculo && !m_paso && calculoPorFila(*m_c, constantes);
            if (!diferido)
                calcular();
        }
        t.commit();
        m_sello = sello();
        m_calculoPendiente = diferido;
    }, kPasoOperacion);
}

bool CPersonalizado::CalcularPendiente()
{
    if (!m_calculoPendiente)
        return true;
    return AtraparErrores(u"CrearTablaPersonalizadoFromListado"_s, kModulo, [&] {
        basListados::TerminarLecturas(*m_c, kPersonalizado);
        db::Transaction t(m_c, db::Durability::WorkTables);
        calcular();
        t.commit();
        m_sello = sello();
        m_calculoPendiente = false;
    }, kPasoOperacion);
}

bool CPersonalizado::CrearTablaPersonalizadoFromListado(qint32 idListadoPersonalizado, bool incluirNoPresentes)
{
    QList<CampoListado> campos;
    const bool leidos = AtraparErrores(u"CrearTablaPersonalizadoFromListado"_s, kModulo, [&] {
        // Grouped fields first, in grouping order, then the rest in column order.
        db::Statement st = m_c->prepare(
            u"SELECT c.Nombre, c.Consulta, IFNULL(l.Agrupado, -1) FROM CampoListadoPersonalizado l "
            "JOIN CampoPersonalizado c ON c.IDCampoPersonalizado = l.IDCampoPersonalizado "
            "WHERE l.IDListadoPersonalizado = ? "
            "ORDER BY CASE WHEN IFNULL(l.Agrupado, -1) >= 0 THEN 0 ELSE 1 END, l.Agrupado, l.Orden, l.rowid"_s);
        st.bind(1, idListadoPersonalizado);
        while (st.next())
            campos.append({st.value(0).toString(), st.value(1).toString(), st.value(2).toInt()});
    }, kPasoOperacion);
    return leidos && CrearTablaPersonalizadoDeCampos(campos, incluirNoPresentes);
}

bool CPersonalizado::CrearTablaPersonalizadoDeCampos(const QList<CampoListado>& campos, bool incluirNoPresentes)
{
    std::vector<Columna> cols{{u"Animal"_s, u"CAST(a.IDAnimal AS TEXT)"_s}};
    bool conNombre = false;
    for (const CampoListado& c : campos) {
        // The animal's number is the column Animal already.
        if (c.consulta == u"a.IDAnimal"_s)
            continue;
        if (!conNombre && c.agrupado < 0) {
            cols.push_back({u"Animal ID"_s, u"CAST(a.Nombre AS TEXT)"_s});
            conNombre = true;
        }
        agregar(cols, c);
    }
    const QString sel = seleccion(cols);
    const int usados = ultimosUsados(sel);
    QStringList constantes;
    for (const Columna& c : cols)
        if (c.expresion == kCalculadoConstante)
            constantes << c.nombre;
    return reconstruir(u"CrearTablaPersonalizadoFromListado"_s, sel + cola(incluirNoPresentes, usados != 0), true,
                       usados ? std::optional(incluirNoPresentes) : std::nullopt, usados, constantes);
}

bool CPersonalizado::CrearTablaPersonalizado(const QVariantList& campos)
{
    std::vector<Columna> cols;
    const bool leidos =
        AtraparErrores(u"CrearTablaPersonalizado"_s, kModulo, [&] { cols = columnasInforme(*m_c, campos); },
                       kPasoOperacion);
    if (!leidos)
        return false;
    const QString sel = seleccion(cols);
    const int usados = ultimosUsados(sel);
    return reconstruir(u"CrearTablaPersonalizado"_s, sel + cola(false, usados != 0), true,
                       usados ? std::optional(false) : std::nullopt, usados);
}

bool CPersonalizado::CrearTablaPersonalizadoTemporal(const QVariantList& campos)
{
    const bool r = CrearTablaPersonalizado(campos);
    if (r)
        AtraparErrores(u"CrearTablaPersonalizadoTemporal"_s, kModulo, [&] {
            db::Transaction t(m_c, db::Durability::WorkTables);
            db::dropWorkTable(*m_c, u"PersonalizadoTmp"_s);
            copiarATemporal(*m_c);
            t.commit();
        }, kPasoOperacion);
    return r;
}

// One build of a period's table over the previous one: its columns, the
// statement over the previous rows, and the cells as they are worked out.
struct CPersonalizado::CorridaDelPeriodo {
    using Celda = ConjuntosDelPeriodo::Celda;

    std::vector<Columna> cols;
    QStringList nombres;
    bool verificar = false;
    std::vector<size_t> leidas;
    std::vector<bool> delPeriodo;
    QStringList celdas, fijas;
    int usados = 0;
    int previas = 0;
    QString sql;
    // The previous cells' bytes one after another in one buffer, each cell
    // by its place there or as worked out: no allocation per cell.
    QByteArray previos;
    std::vector<Celda> cuadro;
    std::vector<qint32> animalesPrevios;  // the rows' animals, when read with the sets
    bool servible = true;
    qint64 previasFilas = 0;
    // A cell as the pass leaves it, once per column and text.
    std::vector<QHash<QByteArray, std::optional<QByteArray>>> formas;
    std::vector<std::optional<std::optional<QByteArray>>> nulas;

    const std::optional<QByteArray>& forma(size_t j, const char* t, int n)
    {
        if (!t) {
            if (!nulas[j]) {
                const std::optional<QString> e = CeldaGuardada(nombres.at(qsizetype(j)), std::nullopt);
                nulas[j] = e ? std::optional(e->toUtf8()) : std::nullopt;
            }
            return *nulas[j];
        }
        const QByteArray texto = QByteArray::fromRawData(t, n);
        auto f = formas[j].constFind(texto);
        if (f == formas[j].cend()) {
            const std::optional<QString> e = CeldaGuardada(nombres.at(qsizetype(j)), QString::fromUtf8(texto));
            f = formas[j].insert(QByteArray(t, n), e ? std::optional(e->toUtf8()) : std::nullopt);
        }
        return *f;
    }

    // A previous cell's text kept in the previous cells' buffer.
    Celda celdaPrevia(const db::Statement& fila, int i)
    {
        Celda k;
        if (const QByteArrayView t = fila.utf8(i); t.data()) {
            k.desde = previos.size();
            k.largo = int(t.size());
            previos.append(t);
        }
        return k;
    }
};

std::optional<bool> CPersonalizado::CrearTablaDelPeriodo(const QVariantList& campos, bool soloLaCopia)
{
    if (m_paso || m_diferirCalculo)
        return std::nullopt;  // another pass may read the whole row
    CorridaDelPeriodo corrida;
    if (const std::optional<bool> r = columnasDelPeriodo(campos, corrida); !r || !*r)
        return r;
    const bool ok = AtraparErrores(u"CrearTablaPersonalizado"_s, kModulo,
                                   [&] { correrDelPeriodo(corrida, soloLaCopia); }, kPasoOperacion);
    if (!ok)
        return false;
    if (!corrida.servible)
        return std::nullopt;
    m_periodoVerificado = campos;
    return true;
}

std::optional<bool> CPersonalizado::columnasDelPeriodo(const QVariantList& campos, CorridaDelPeriodo& corrida)
{
    std::vector<Columna>& cols = corrida.cols;
    QStringList& nombres = corrida.nombres;
    std::vector<size_t>& leidas = corrida.leidas;
    std::vector<bool>& delPeriodo = corrida.delPeriodo;
    QStringList& fijas = corrida.fijas;
    QString& sql = corrida.sql;
    if (!AtraparErrores(u"CrearTablaPersonalizado"_s, kModulo, [&] { cols = columnasInforme(*m_c, campos); },
                        kPasoOperacion))
        return false;
    for (const Columna& k : cols)
        nombres << k.nombre;
    // With these three the pass compares the rows with each other.
    if (nombres.contains(u"ValorRelativoVaca"_s) && nombres.contains(u"MargenVaca"_s) && nombres.contains(u"Edad"_s))
        return std::nullopt;
    if (!m_c->hasTable(kTemporal) || m_c->columnNames(kTemporal) != nombres)
        return std::nullopt;
    // The columns that read the period are worked out again; the others
    // keep the previous period's cells once a reading of theirs has given
    // what the pass left in them (the first time over a build): they read
    // the animal and its latest calving and weighing alone, which the run
    // does not write.
    static const QRegularExpression periodo(u"\\bfl\\b"_s, QRegularExpression::CaseInsensitiveOption);
    corrida.verificar = m_periodoVerificado != campos;
    const bool verificar = corrida.verificar;
    if (verificar)
        m_conjuntos.reset();
    delPeriodo.assign(cols.size(), false);
    QStringList& celdas = corrida.celdas;
    celdas = {u"previo.Animal"_s, cols.front().expresion};
    for (size_t i = 1; i < cols.size(); ++i) {
        const QString& e = cols[i].expresion;
        if (e == kCalculadoConstante)
            return std::nullopt;
        delPeriodo[i] = e.contains(periodo) || e.contains(u"FechasListados"_s, Qt::CaseInsensitive);
        if (!delPeriodo[i])
            fijas << e;
        if (delPeriodo[i] || verificar) {
            leidas.push_back(i);
            celdas << e;
        }
    }
    const QString sel = seleccion(cols);
    corrida.usados = ultimosUsados(sel);
    const int usados = corrida.usados;
    // Each animal sought by its number, the rows in the previous order; the
    // presence view is not joined (the rows are present animals), so a cell
    // that names it takes the whole build. The previous row's cells come
    // after the ones worked out, so the previous table is read once.
    corrida.previas = int(celdas.size());
    sql = u"SELECT "_s + celdas.join(u", "_s)
          + u", previo.* FROM PersonalizadoTmp AS previo CROSS JOIN FechasListados AS fl "
            "CROSS JOIN Animales AS a ON a.IDAnimal = CAST(previo.Animal AS INTEGER)"_s;
    // The latest calving and weighing are joined only when a cell read here
    // names them: each a unique key of its animal, they add no row, and
    // once the kept cells are checked only the period's are read.
    if (usados && ultimosUsados(celdas.join(u", "_s)))
        sql += u" LEFT JOIN temp.PersonalizadoUltimoParto AS upart ON a.IDAnimal = upart.IDAnimal "
               "LEFT JOIN temp.PersonalizadoUltimoPesaje AS upe ON a.IDAnimal = upe.IDAnimal"_s;
    sql += u" ORDER BY previo.rowid"_s;
    return true;
}

void CPersonalizado::correrDelPeriodo(CorridaDelPeriodo& corrida, bool soloLaCopia)
{
    using Celda = ConjuntosDelPeriodo::Celda;
    std::vector<Columna>& cols = corrida.cols;
    const bool verificar = corrida.verificar;
    std::vector<size_t>& leidas = corrida.leidas;
    std::vector<bool>& delPeriodo = corrida.delPeriodo;
    QStringList& fijas = corrida.fijas;
    const int usados = corrida.usados;
    const int previas = corrida.previas;
    QString& sql = corrida.sql;
    QByteArray& previos = corrida.previos;
    std::vector<Celda>& cuadro = corrida.cuadro;
    bool& servible = corrida.servible;
    if (verificar && !fijas.isEmpty() && !columnasNombradas(*m_c, fijas.join(u", "_s))) {
        servible = false;  // they may read what the run writes
        return;
    }
    basListados::TerminarLecturas(*m_c, kPersonalizado);
    basListados::TerminarLecturas(*m_c, kTemporal);
    leerUltimos(usados ? std::optional(false) : std::nullopt, usados);
    // A name the previous table hides or makes ambiguous, or one only
    // the whole build resolves: that build, which reports what fails.
    if (m_c->syntaxError(sql)) {
        servible = false;
        return;
    }
    // The join leaves out a previous row without its animal.
    corrida.previasFilas = m_c->scalar(u"SELECT COUNT(*) FROM PersonalizadoTmp"_s).toLongLong();
    const qint64 previasFilas = corrida.previasFilas;
    db::Statement st = m_c->prepare(sql);
    // A cell as the pass leaves it, once per column and text.
    corrida.formas.resize(cols.size());
    corrida.nulas.resize(cols.size());
    cuadro.reserve(size_t(std::max<qint64>(previasFilas, 0)) * cols.size());
    const bool porSets = !verificar && periodoPorConjuntos(corrida);
    if (!porSets) {
        cuadro.clear();
        previos.clear();
    }
    size_t r = porSets ? cuadro.size() / cols.size() : 0;
    while (servible && !porSets && st.next()) {
        const char* previo = st.utf8(0).data();
        const char* animal = st.utf8(1).data();
        if (!previo || !animal || std::strcmp(previo, animal) != 0) {
            servible = false;
            break;
        }
        const size_t base = cuadro.size();
        for (int i = previas; i < previas + int(cols.size()); ++i)
            cuadro.push_back(corrida.celdaPrevia(st, i));
        ++r;
        for (size_t k = 0; k < leidas.size(); ++k) {
            const size_t j = leidas[k];
            const int i = int(k) + 2;
            const QByteArrayView t = st.utf8(i);
            const std::optional<QByteArray>& v = corrida.forma(j, t.data(), int(t.size()));
            Celda& celda = cuadro[base + j];
            // A cell the pass computes or logs needs the whole build; so
            // does a kept cell that is not what the pass makes of its value.
            if (!v
                || (!delPeriodo[j]
                    && (celda.desde < 0
                        || QByteArrayView(previos.constData() + celda.desde, celda.largo) != QByteArrayView(*v)))) {
                servible = false;
                break;
            }
            celda.hecha = true;
            celda.texto = *v;
        }
    }
    st.reset();
    if (qint64(r) != previasFilas)
        servible = false;
    if (!servible)
        return;
    escribirDelPeriodo(corrida, soloLaCopia, porSets);
}

    // Past the check of the kept cells, animals alike in every value of
    // theirs the period cells read get the same period cells: those are
    // worked out once per set, and the previous cells read straight from
    // the previous table, with no look-up of each row's animal. Anything
    // else (or anything odd in the rows) takes the join below.
bool CPersonalizado::periodoPorConjuntos(CorridaDelPeriodo& corrida)
{
    using Celda = ConjuntosDelPeriodo::Celda;
    std::vector<Columna>& cols = corrida.cols;
    std::vector<size_t>& leidas = corrida.leidas;
    QByteArray& previos = corrida.previos;
    std::vector<Celda>& cuadro = corrida.cuadro;
    std::vector<qint32>& animalesPrevios = corrida.animalesPrevios;
    const qint64 previasFilas = corrida.previasFilas;
    QStringList delDia;
    for (size_t j : leidas)
        delDia << cols[j].expresion;
    const QString expresiones = delDia.join(u", "_s);
    if (!m_conjuntos || m_conjuntos->expresiones != expresiones) {
        m_conjuntos = std::make_unique<ConjuntosDelPeriodo>();
        m_conjuntos->expresiones = expresiones;
        // Neither the latest calvings and weighings nor another table.
        if (delDia.isEmpty() || ultimosUsados(expresiones))
            return false;
        const std::optional<QSet<QString>> nombradas = columnasNombradas(*m_c, expresiones);
        if (!nombradas)
            return false;
        for (const QString& k : *nombradas)
            m_conjuntos->columnas << u", a."_s + db::quoteIdentifier(k);
        // Over the period row and the animal alone they must stand.
        m_conjuntos->servibles =
            !m_c->syntaxError(u"SELECT "_s + expresiones + u" FROM FechasListados AS fl CROSS JOIN Animales AS a"_s);
    }
    ConjuntosDelPeriodo& cs = *m_conjuntos;
    if (!cs.servibles)
        return false;
    // The previous rows, each with its animal as the join finds it:
    // the text of its number, nothing else; as the last build wrote
    // them, when it wrote the copy alone in this run.
    std::vector<qint32>& animalDe = animalesPrevios;
    animalDe.clear();
    if (cs.escrita && m_mantenerUltimos) {
        animalDe = std::move(cs.animales);
        cuadro = std::move(cs.cuadro);
        previos = std::move(cs.previos);
        cs.olvidarEscrita();
        if (cuadro.size() != animalDe.size() * cols.size())
            return false;
    } else {
        db::Statement previa = m_c->prepare(u"SELECT * FROM PersonalizadoTmp ORDER BY rowid"_s);
        if (previa.columnCount() != int(cols.size()))
            return false;
        animalDe.reserve(size_t(std::max<qint64>(previasFilas, 0)));
        previos.reserve(cs.bytes);
        while (previa.next()) {
            const QByteArrayView numero = previa.utf8(0);
            const char* t = numero.data();
            if (!t)
                return false;
            // Digits without a leading zero, within an animal's range.
            const int n = int(numero.size());
            if (n < 1 || n > 10 || (t[0] == '0' && n > 1))
                return false;
            qint64 animal = 0;
            for (int i = 0; i < n; ++i) {
                if (t[i] < '0' || t[i] > '9')
                    return false;
                animal = animal * 10 + (t[i] - '0');
            }
            if (animal > std::numeric_limits<qint32>::max())
                return false;
            animalDe.push_back(qint32(animal));
            for (int i = 0; i < int(cols.size()); ++i)
                cuadro.push_back(corrida.celdaPrevia(previa, i));
        }
    }
    if (qint64(animalDe.size()) != previasFilas)
        return false;
    cs.bytes = previos.size();
    if (!cs.hechos) {
        // The previous rows' animals (numbers written as such, above).
        db::Statement st = m_c->prepare(u"SELECT a.IDAnimal"_s + cs.columnas.join(QString())
                                        + u" FROM Animales AS a WHERE a.IDAnimal IN "
                                          "(SELECT CAST(Animal AS INTEGER) FROM PersonalizadoTmp)"_s);
        agruparParecidos(st, cs.primeros, cs.conjuntoDe);
        cs.hechos = true;
        // Not worth a period's own statements when the sets are nearly the rows.
        if (qint64(cs.primeros.size()) * 3 > qint64(animalDe.size())) {
            cs.servibles = false;
            return false;
        }
    }
    // Each set's period cells as the pass leaves them.
    const size_t sets = cs.primeros.size();
    std::vector<std::optional<QByteArray>> delSet(sets * leidas.size());
    std::vector<char> leido(sets, 0);
    // The sets' animals bound as numbers, a batch to a statement: no
    // table of keys, whose making and dropping would have the
    // connection's statements prepared again every period.
    constexpr size_t kPorLote = 500;
    for (size_t desde = 0; desde < sets; desde += kPorLote) {
        const size_t lote = std::min(kPorLote, sets - desde);
        QStringList marcas(qsizetype(lote), u"?"_s);
        db::Statement st = m_c->prepare(u"SELECT a.IDAnimal, "_s + expresiones
                                        + u" FROM FechasListados AS fl CROSS JOIN Animales AS a "
                                          "WHERE a.IDAnimal IN (%1)"_s.arg(marcas.join(u", "_s)));
        for (size_t i = 0; i < lote; ++i)
            st.bind(int(i) + 1, cs.primeros[desde + i]);
        while (st.next()) {
            const qint64 id = st.int64(0);
            const int s = id >= 0 && id <= std::numeric_limits<qint32>::max() ? cs.conjuntoDe.buscar(qint32(id)) : -1;
            // Two period rows, or an animal not its set's own.
            if (s < 0 || leido[size_t(s)] || cs.primeros[size_t(s)] != id)
                return false;
            leido[size_t(s)] = 1;
            for (size_t k = 0; k < leidas.size(); ++k) {
                const int i = int(k) + 1;
                const QByteArrayView t = st.utf8(i);
                const std::optional<QByteArray>& v = corrida.forma(leidas[k], t.data(), int(t.size()));
                if (!v)
                    return false;  // the pass computes or logs it
                delSet[size_t(s) * leidas.size() + k] = *v;
            }
        }
    }
    if (std::find(leido.begin(), leido.end(), 0) != leido.end())
        return false;
    for (size_t f = 0; f < animalDe.size(); ++f) {
        const int s = cs.conjuntoDe.buscar(animalDe[f]);
        if (s < 0)
            return false;  // an animal gone
        for (size_t k = 0; k < leidas.size(); ++k) {
            Celda& celda = cuadro[f * cols.size() + leidas[k]];
            celda.hecha = true;
            celda.texto = *delSet[size_t(s) * leidas.size() + k];
        }
    }
    return true;
}

void CPersonalizado::escribirDelPeriodo(CorridaDelPeriodo& corrida, bool soloLaCopia, bool porSets)
{
    using Celda = ConjuntosDelPeriodo::Celda;
    std::vector<Columna>& cols = corrida.cols;
    QStringList& nombres = corrida.nombres;
    QByteArray& previos = corrida.previos;
    std::vector<Celda>& cuadro = corrida.cuadro;
    std::vector<qint32>& animalesPrevios = corrida.animalesPrevios;
    // The buffer holds still now: the previous cells name their bytes.
    for (Celda& k : cuadro)
        if (!k.hecha && k.desde >= 0)
            k.texto = QByteArray::fromRawData(previos.constData() + k.desde, k.largo);
    m_calculoPendiente = false;
    db::Transaction t(m_c, db::Durability::WorkTables);
    db::dropWorkTable(*m_c, u"Personalizado"_s);
    m_c->execute(crear(kPersonalizado, nombres));
    // Written straight into the copy, both tables are what the copy of
    // the written table makes: the same plain TEXT columns, the rows
    // numbered 1… in order.
    if (soloLaCopia) {
        db::dropWorkTable(*m_c, u"PersonalizadoTmp"_s);
        m_c->execute(crear(kTemporal, nombres));
    }
    {
        Lotes ins(*m_c, soloLaCopia ? u"INSERT INTO PersonalizadoTmp VALUES "_s : u"INSERT INTO Personalizado VALUES "_s,
                  int(nombres.size()));
        for (size_t i = 0; i < cuadro.size(); ++i) {
            const Celda& k = cuadro[i];
            ins.celda(k.hecha || k.desde >= 0 ? &k.texto : nullptr);
            if ((i + 1) % cols.size() == 0)
                ins.fila();
        }
        ins.terminar();
    }
    if (!soloLaCopia) {
        db::dropWorkTable(*m_c, u"PersonalizadoTmp"_s);
        copiarATemporal(*m_c);
    }
    t.commit();
    if (soloLaCopia && porSets && m_mantenerUltimos && m_conjuntos) {
        ConjuntosDelPeriodo& cs = *m_conjuntos;
        for (Celda& k : cuadro)
            if (!k.hecha)
                k.texto = QByteArray();  // named again from the buffer at the next build
        cs.previos = std::move(previos);
        cs.cuadro = std::move(cuadro);
        cs.animales = std::move(animalesPrevios);
        cs.escrita = true;
    }
}

bool CPersonalizado::CrearTablaPersonalizadoDesdeVista(const QString& vista, const QString& condicion)
{
    if (!m_c->hasTable(vista)) {
        ControlErrores::ManejoErrores(db::err::kItemNotFound, u"No existe la vista %1."_s.arg(vista),
                                      u"CrearTablaPersonalizadoDesdeVista"_s, kModulo, 1);
        return false;
    }
    QString sql = u"SELECT * FROM "_s + db::quoteIdentifier(vista);
    if (!condicion.trimmed().isEmpty())
        sql += u" WHERE "_s + condicion;
    return reconstruir(u"CrearTablaPersonalizadoDesdeVista"_s, sql, false);
}

bool CPersonalizado::CrearTablaPersonalizadoDesdeSQL(const QString& sql)
{
    return reconstruir(u"CrearTablaPersonalizadoDesdeSQL"_s, SinPuntoYComaFinal(sql), false);
}

bool CPersonalizado::CrearTablaPersonalizadoDeSql(QString& sql)
{
    sql = SinPuntoYComaFinal(sql);
    return AtraparErrores(u"CrearTablaPersonalizadoDeSql"_s, kModulo, [&] {
        basListados::TerminarLecturas(*m_c, kPersonalizado);
        { db::Statement st = m_c->prepare(sql); }
        db::Transaction t(m_c, db::Durability::WorkTables);
        db::dropWorkTable(*m_c, u"Personalizado"_s);
        m_c->execute(u"CREATE TABLE Personalizado AS SELECT * FROM (%1) AS a"_s.arg(sql));
        t.commit();
    }, kPasoOperacion);
}

bool CPersonalizado::RecargarPersonalizado()
{
    return AtraparErrores(u"RecargarPersonalizado"_s, kModulo, [&] {
        if (!m_c->hasTable(kTemporal))
            throw db::makeError(db::err::kItemNotFound, kTemporal);
        basListados::TerminarLecturas(*m_c, kPersonalizado);
        db::Transaction t(m_c, db::Durability::WorkTables);
        // A table already as the copy would make it is refilled: a change of
        // the schema has the connection's statements prepared again.
        if (comoSuCopia(*m_c)) {
            m_c->execute(u"DELETE FROM Personalizado"_s);
            m_c->execute(u"INSERT INTO Personalizado SELECT * FROM PersonalizadoTmp"_s);
        } else {
            db::dropWorkTable(*m_c, u"Personalizado"_s);
            m_c->execute(u"CREATE TABLE Personalizado AS SELECT * FROM PersonalizadoTmp"_s);
        }
        t.commit();
    }, kPasoOperacion);
}

bool CPersonalizado::EliminarTablasPersonalizado()
{
    return AtraparErrores(u"EliminarTablasPersonalizado"_s, kModulo, [&] {
        basListados::TerminarLecturas(*m_c, kPersonalizado);
        basListados::TerminarLecturas(*m_c, kTemporal);
        m_periodoVerificado.reset();
        m_conjuntos.reset();
        db::Transaction t(m_c, db::Durability::WorkTables);
        db::dropWorkTable(*m_c, u"Personalizado"_s);
        db::dropWorkTable(*m_c, u"PersonalizadoTmp"_s);
        t.commit();
    }, kPasoOperacion);
}

bool CPersonalizado::EliminarColumnasPersonalizado(const QString& tabla, const QStringList& columnas)
{
    return AtraparErrores(u"EliminarColumnasPersonalizado"_s, kModulo, [&] {
        if (tabla.compare(kPersonalizado, Qt::CaseInsensitive) != 0 && tabla.compare(kTemporal, Qt::CaseInsensitive) != 0)
            throw db::makeError(db::err::kItemNotFound, tabla);
        basListados::TerminarLecturas(*m_c, tabla);
        if (m_conjuntos)
            m_conjuntos->olvidarEscrita();
        db::Transaction t(m_c, db::Durability::WorkTables);
        for (const QString& n : columnas) {
            const QString real = columnaReal(tabla, n);
            if (!real.isEmpty())
                m_c->execute(u"ALTER TABLE %1 DROP COLUMN %2"_s.arg(db::quoteIdentifier(tabla), db::quoteIdentifier(real)));
        }
        t.commit();
    }, kPasoOperacion);
}

bool CPersonalizado::CrearTablaIncluidos()
{
    return AtraparErrores(u"CrearTablaIncluidos"_s, kModulo, [&] {
        std::vector<qint32> filas;
        db::Statement st = m_c->prepare(u"SELECT CAST(Animal AS INTEGER) FROM Personalizado WHERE Animal IS NOT NULL "
                                        "ORDER BY rowid"_s);
        while (st.next())
            filas.push_back(st.value(0).toInt());
        st.reset();
        db::Transaction t(m_c, db::Durability::WorkTables);
        basListados::EscribirIncluidos(*m_c, filas);
        t.commit();
    }, kPasoOperacion);
}

bool CPersonalizado::CrearTablaIncluidos(const QString& fuente)
{
    return AtraparErrores(u"CrearTablaIncluidos"_s, kModulo, [&] {
        // A plain name must be a table or view of the farm; anything else is
        // a derived table of the program's own.
        const QString f = fuente.trimmed();
        const bool nombre = !f.contains(u'(') && !f.contains(u' ');
        if (nombre && !m_c->hasTable(f))
            throw db::makeError(db::err::kItemNotFound, f);
        std::vector<qint32> filas;
        db::Statement st = m_c->prepare(u"SELECT CAST(Animal AS INTEGER) FROM %1 WHERE Animal IS NOT NULL"_s.arg(
            nombre ? db::quoteIdentifier(f) : f));
        while (st.next())
            filas.push_back(st.value(0).toInt());
        st.reset();
        basListados::TerminarLecturas(*m_c, u"Incluidos"_s);
        db::Transaction t(m_c, db::Durability::WorkTables);
        basListados::EscribirIncluidos(*m_c, filas);
        t.commit();
    }, kPasoOperacion);
}

bool CPersonalizado::AgregarCriterio(const QString& subsistema, const QString& item, const QString& valor, int tipo)
{
    return AtraparErrores(u"AgregarCriterio"_s, kModulo,
                          [&] { basReportes::AgregarCriterio(*m_c, subsistema, item, valor, tipo); }, kPasoOperacion);
}

bool CPersonalizado::QuitarCriterio(const QString& subsistema, const QString& item, const QString& valor, int tipo)
{
    return AtraparErrores(u"QuitarCriterio"_s, kModulo, [&] {
        basReportes::QuitarCriterio(*m_c, subsistema, item, valor, tipo, basReportes::Iguales::Todas);
    }, kPasoOperacion);
}

bool CPersonalizado::FiltrarIncluidos(const QString& subsistema, const QString& item, int tipo, const QString& funcion)
{
    return AtraparErrores(u"FiltrarIncluidos"_s, kModulo, [&] {
        QStringList valores;
        {
            db::Statement st = m_c->prepare(
                u"SELECT Valor FROM Filtro WHERE Subsistema = ? AND Item = ? AND Tipo = ? ORDER BY rowid"_s);
            st.bindAll({subsistema, item, tipo});
            while (st.next())
                valores << st.value(0).toString();
        }
        // Every animal's value at once; an animal the function misses reads
        // as an empty text ("-" for a female without calving).
        QHash<qint32, QString> v;
        QString falta;
        if (funcion == u"Categoria"_s) {
            const basFunciones::FechasListados f = basFunciones::ObtenerFechasListados();
            v = basListados::Categorias(*m_c, f.Proyeccion, f.Final);
        } else if (funcion == u"Lactante/Seca"_s) {
            v = basListados::LactantesSecas(*m_c, basFunciones::ObtenerFechasListados().Proyeccion);
            falta = u"-"_s;
        }
        // The rows kept, in their order; a row without animal goes.
        std::vector<qint32> quedan;
        {
            db::Statement st = m_c->prepare(u"SELECT IDAnimal FROM Incluidos WHERE IDAnimal IS NOT NULL ORDER BY rowid"_s);
            while (st.next()) {
                const qint32 id = st.value(0).toInt();
                const auto it = v.constFind(id);
                if (valores.isEmpty() || valores.contains(it == v.cend() ? falta : *it))
                    quedan.push_back(id);
            }
        }
        basListados::TerminarLecturas(*m_c, u"Incluidos"_s);
        db::Transaction t(m_c, db::Durability::WorkTables);
        basListados::EscribirIncluidos(*m_c, quedan, !basListados::estadoListado().bInvertirSeleccion);
        t.commit();
    }, kPasoOperacion);
}

bool CPersonalizado::GenerarSeleccionados()
{
    const basListados::EstadoListado& e = basListados::estadoListado();
    OpcionesSeleccion o;
    o.verFiltro = e.bVerFiltro;
    o.invertir = e.bInvertirSeleccion;
    // The paddock rule of a coded listing holds only while it runs.
    o.codigoListado = e.bGenerandoListado ? e.iCodigoListado : 0;
    return personalizado::GenerarSeleccionados(m_c, o);
}

bool CPersonalizado::FiltrarPersonalizado()
{
    // The class's own filtering tells every statement as step 0.
    return basListados::FiltrarPersonalizado(m_c, {0, 0, {0, 0, 0, 0}, false, QStringLiteral("CPersonalizado")});
}

QString CPersonalizado::clave(qint32 idFiltro, const QDate& fecha) const
{
    return QString::number(idFiltro) + u'-' + fecha.toString(Qt::ISODate);
}

bool CPersonalizado::ObtenerSeleccionados(qint32 idFiltroPersonalizado, const QDate& fecha)
{
    return obtenerSeleccionados(idFiltroPersonalizado, fecha, false);
}

bool CPersonalizado::ObtenerSeleccionadosDeLaCopia(qint32 idFiltroPersonalizado, const QDate& fecha)
{
    return obtenerSeleccionados(idFiltroPersonalizado, fecha, true);
}

bool CPersonalizado::GuardarBloqueDeLaCopia(qint32 idFiltroPersonalizado, const QDate& fecha)
{
    return obtenerSeleccionados(idFiltroPersonalizado, fecha, true, true);
}

// The block kept from an earlier run, back into Personalizado.
bool CPersonalizado::desdeGuardado(const QString& k, const QStringList& citadas, qint32 idFiltroPersonalizado,
                                   const QDate& fecha)
{
    return AtraparErrores(u"ObtenerSeleccionados"_s, kModulo, [&] {
        basListados::TerminarLecturas(*m_c, kPersonalizado);
        db::Transaction t(m_c, db::Durability::WorkTables);
        m_c->execute(u"DELETE FROM Personalizado"_s);
        // The rows the block's store wrote, when it is known, bound the
        // reading: the run's blocks pile up in the table.
        const auto rango = m_rangos.constFind(k);
        if (rango != m_rangos.cend())
            m_c->execute(u"INSERT INTO Personalizado (%1) SELECT %1 FROM PersonalizadoFiltradoTmp "
                         "WHERE rowid BETWEEN ? AND ? AND IDFiltroPersonalizado = ? AND Fecha = ? ORDER BY rowid"_s.arg(
                             citadas.join(u", "_s)),
                         {rango->first, rango->second, idFiltroPersonalizado, fecha});
        else
            m_c->execute(u"INSERT INTO Personalizado (%1) SELECT %1 FROM PersonalizadoFiltradoTmp "
                         "WHERE IDFiltroPersonalizado = ? AND Fecha = ? ORDER BY rowid"_s.arg(citadas.join(u", "_s)),
                         {idFiltroPersonalizado, fecha});
        t.commit();
        m_calculoPendiente = false;  // a block holds its rows as the pass left them
    }, kPasoOperacion);
}

// The rows' animals with their numbers, from the copy or the table.
bool CPersonalizado::filasMarcables(bool sobreCopia, std::vector<qint32>& animales,
                                    std::vector<std::pair<qint64, qint64>>& filas)
{
    return AtraparErrores(u"ObtenerSeleccionados"_s, kModulo, [&] {
        basListados::TerminarLecturas(*m_c, kPersonalizado);
        // The copy as its build wrote it: rows 1… of those animals,
        // each written as its number.
        if (sobreCopia && m_mantenerUltimos && m_conjuntos && m_conjuntos->escrita) {
            const std::vector<qint32>& escritos = m_conjuntos->animales;
            animales = escritos;
            filas.reserve(escritos.size());
            for (size_t i = 0; i < escritos.size(); ++i)
                filas.emplace_back(qint64(i) + 1, escritos[i]);
            return;
        }
        db::Statement st = m_c->prepare(u"SELECT rowid, CAST(Animal AS INTEGER) FROM %1 "
                                        "WHERE Animal IS NOT NULL ORDER BY rowid"_s.arg(
                                            sobreCopia ? kTemporal : kPersonalizado));
        while (st.next()) {
            animales.push_back(st.int32(1));
            filas.emplace_back(st.int64(0), st.int64(1));
        }
    }, kPasoOperacion);
}

// Personalizado cut to the rows the filter keeps; over the copy of a block
// alone, the kept rows stored straight as the block (`directo`).
bool CPersonalizado::cortarMarcadas(const std::vector<std::pair<qint64, qint64>>& filas, const QStringList& cols,
                                    const QStringList& citadas, bool sobreCopia, bool soloBloque,
                                    qint32 idFiltroPersonalizado, const QDate& fecha,
                                    std::optional<std::pair<qint64, qint64>>& directo)
{
    return AtraparErrores(u"FiltrarPersonalizado"_s, kModulo, [&] {
        basListados::MarcasSql* marcas = basListados::MarcasDe(*m_c);
        const std::optional<std::vector<char>> quedan =
            marcas ? filasQueQuedan(*m_c, filas) : std::optional<std::vector<char>>();
        if (sobreCopia && soloBloque && quedan) {
            // The copy's kept rows in their order, as the table filled
            // from them and then stored gives them.
            QStringList deLaCopia;
            for (const QString& n : citadas)
                deLaCopia << u"t."_s + n;
            db::Transaction t(m_c, db::Durability::WorkTables);
            prepararBloques(*m_c, cols);
            const qint64 n = basListados::ConMarcas(
                *marcas, *m_c, *quedan,
                u"INSERT INTO PersonalizadoFiltradoTmp (IDFiltroPersonalizado, Fecha, %1) SELECT ?, ?, %2 "
                "FROM PersonalizadoTmp AS t WHERE Marcado(t.rowid) ORDER BY t.rowid"_s.arg(citadas.join(u", "_s),
                                                                                         deLaCopia.join(u", "_s)),
                {idFiltroPersonalizado, fecha});
            const qint64 ultima = n > 0 ? m_c->lastInsertRowId() : 0;
            t.commit();
            directo = std::pair{ultima - n + 1, ultima};
            return;
        }
        const QString queda = quedan ? u"Marcado(rowid)"_s
                                     : u"(Animal IS NOT NULL AND CAST(Animal AS INTEGER) IN "
                                       "(SELECT IDAnimal FROM Incluidos WHERE IDAnimal IS NOT NULL))"_s;
        QString sql;
        if (sobreCopia)
            sql = u"INSERT INTO Personalizado (rowid, %1) SELECT rowid, %1 FROM PersonalizadoTmp WHERE %2 "
                  "ORDER BY rowid"_s.arg(citadas.join(u", "_s), queda);
        else
            sql = u"DELETE FROM Personalizado WHERE NOT %1"_s.arg(queda);
        basListados::TerminarLecturas(*m_c, kPersonalizado);
        db::Transaction t(m_c, db::Durability::WorkTables);
        if (sobreCopia)
            m_c->execute(u"DELETE FROM Personalizado"_s);
        if (quedan)
            basListados::ConMarcas(*marcas, *m_c, *quedan, sql);
        else
            m_c->execute(sql);
        t.commit();
    });
}

// Personalizado's rows stored as the block of the filter and day.
bool CPersonalizado::guardarBloque(const QString& k, const QStringList& cols, const QStringList& citadas,
                                   qint32 idFiltroPersonalizado, const QDate& fecha)
{
    std::pair<qint64, qint64> rango;
    const bool ok = AtraparErrores(u"GuardarSeleccionadosFiltradosInforme"_s, kModulo, [&] {
        db::Transaction t(m_c, db::Durability::WorkTables);
        prepararBloques(*m_c, cols);
        // The block's rows as the insert numbered them: one after another,
        // ending at its last.
        const qint64 n = m_c->execute(u"INSERT INTO PersonalizadoFiltradoTmp (IDFiltroPersonalizado, Fecha, %1) "
                                      "SELECT ?, ?, %1 FROM Personalizado ORDER BY rowid"_s.arg(citadas.join(u", "_s)),
                                      {idFiltroPersonalizado, fecha});
        rango.second = n > 0 ? m_c->lastInsertRowId() : 0;
        rango.first = rango.second - n + 1;
        t.commit();
    }, kPasoOperacion);
    if (ok) {
        m_guardados.insert(k);
        m_rangos.insert(k, rango);
    }
    return ok;
}

bool CPersonalizado::obtenerSeleccionados(qint32 idFiltroPersonalizado, const QDate& fecha, bool deLaCopia,
                                          bool soloBloque)
{
    const QString k = clave(idFiltroPersonalizado, fecha);
    const QStringList cols = m_c->columnNames(kPersonalizado);
    if (cols.isEmpty())
        return false;
    QStringList citadas;
    for (const QString& n : cols)
        citadas << db::quoteIdentifier(n);
    if (soloBloque && m_guardados.contains(k) && !m_calculoPendiente)
        return true;
    if (m_guardados.contains(k))
        return desdeGuardado(k, citadas, idFiltroPersonalizado, fecha);
    // Judged once: the saved filter into Filtro, the run, the block kept.
    std::optional<OpcionesSeleccion> o = juicioDeFiltro(m_c, idFiltroPersonalizado, m_lecturas.get(), m_eventos.get());
    if (!o)
        return false;
    ++m_evaluaciones;
    // A pass left for later runs over the rows the filter keeps, unless
    // one of its kinds reads the cells.
    bool leeCeldas = false;
    if (!AtraparErrores(u"ObtenerSeleccionados"_s, kModulo, [&] { leeCeldas = filtroLeeCeldas(*m_c); }, kPasoOperacion))
        return false;
    if (m_calculoPendiente && leeCeldas && !CalcularPendiente())
        return false;
    // The rows' animals are read with their numbers and the cut marks the
    // rows Incluidos keeps: what FiltrarPersonalizado's delete leaves. Over
    // the copy, the filter judges the copy's animals and Personalizado is
    // filled with the rows it keeps (their numbers kept): what reloading the
    // whole table and cutting it leaves, without writing every row twice. A
    // kind that cuts the table itself or a pass still to run takes the
    // judging over the table as it is; a table unlike its copy, the reload.
    // A column named as the row number would hide it.
    const bool numerables = std::none_of(cols.begin(), cols.end(), [](const QString& n) {
        return n.compare(u"rowid"_s, Qt::CaseInsensitive) == 0 || n.compare(u"_rowid_"_s, Qt::CaseInsensitive) == 0
               || n.compare(u"oid"_s, Qt::CaseInsensitive) == 0;
    });
    const bool marcada = numerables && !leeCeldas && !m_calculoPendiente && basListados::TieneColumnaAnimal(*m_c);
    bool sobreCopia = false;
    if (deLaCopia) {
        if (!AtraparErrores(u"ObtenerSeleccionados"_s, kModulo,
                            [&] { sobreCopia = marcada && m_c->hasTable(kTemporal) && comoSuCopia(*m_c); },
                            kPasoOperacion))
            return false;
        if (!sobreCopia && !RecargarPersonalizado())
            return false;
    }
    if (marcada) {
        std::vector<qint32> animales;
        std::vector<std::pair<qint64, qint64>> filas;
        if (!filasMarcables(sobreCopia, animales, filas))
            return false;
        o->animales = &animales;
        if (!personalizado::GenerarSeleccionados(m_c, *o))
            return false;
        std::optional<std::pair<qint64, qint64>> directo;  // the block's rows, when stored from the copy
        if (!cortarMarcadas(filas, cols, citadas, sobreCopia, soloBloque, idFiltroPersonalizado, fecha, directo))
            return false;
        if (directo) {
            m_guardados.insert(k);
            m_rangos.insert(k, *directo);
            return true;
        }
    } else if (!personalizado::GenerarSeleccionados(m_c, *o) || !FiltrarPersonalizado() || !CalcularPendiente()) {
        return false;
    }
    return guardarBloque(k, cols, citadas, idFiltroPersonalizado, fecha);
}

bool CPersonalizado::desdeBloque(const QString& procedimiento, qint32 idFiltro, const QVariant& valor,
                                 bool porCategoria)
{
    if (!m_c->hasTable(kFiltrados)) {
        Dialogos::MsgBox(u"Los animales de este valor ya no están guardados: genere el informe otra vez."_s,
                         Dialogos::vbOKOnly | Dialogos::vbExclamation);
        return false;
    }
    return AtraparErrores(procedimiento, kModulo, [&] {
        QStringList nombres, citadas;
        QString categoria;
        for (const QString& n : m_c->columnNames(kFiltrados)) {
            if (n.compare(u"IDFiltroPersonalizado"_s, Qt::CaseInsensitive) == 0 ||
                n.compare(u"Fecha"_s, Qt::CaseInsensitive) == 0)
                continue;
            nombres << n;
            citadas << db::quoteIdentifier(n);
            if (categoria.isEmpty() && n.compare(u"Animal"_s, Qt::CaseInsensitive) != 0 &&
                n.compare(u"Animal ID"_s, Qt::CaseInsensitive) != 0)
                categoria = n;
        }
        if (nombres.isEmpty() || (porCategoria && categoria.isEmpty()))
            throw db::makeError(db::err::kItemNotFound, procedimiento);
        const QString condicion =
            porCategoria ? db::quoteIdentifier(categoria) + u" COLLATE NOCASE_ES = ?"_s : u"Fecha = ?"_s;
        basListados::TerminarLecturas(*m_c, kPersonalizado);
        db::Transaction t(m_c, db::Durability::WorkTables);
        db::dropWorkTable(*m_c, u"Personalizado"_s);
        m_c->execute(crear(kPersonalizado, nombres));
        m_c->execute(u"INSERT INTO Personalizado (%1) SELECT %1 FROM PersonalizadoFiltradoTmp "
                     "WHERE IDFiltroPersonalizado = ? AND %2 ORDER BY rowid"_s.arg(citadas.join(u", "_s), condicion),
                     {idFiltro, valor});
        t.commit();
    }, kPasoOperacion);
}

bool CPersonalizado::ObtenerSeleccionadosFiltrados(qint32 idFiltroPersonalizado, const QDate& fecha)
{
    return desdeBloque(u"ObtenerSeleccionadosFiltrados"_s, idFiltroPersonalizado, fecha, false);
}

bool CPersonalizado::ObtenerSeleccionadosFiltradosCategoria(qint32 idFiltroPersonalizado, const QString& categoria)
{
    return desdeBloque(u"ObtenerSeleccionadosFiltradosCategoria"_s, idFiltroPersonalizado, categoria, true);
}

bool CPersonalizado::listarBloque()
{
    if (!GeneraTablaTotales())
        return false;
    LlenarTotales();  // its failure told, the page shows the totals saved
    basListados::EstadoListado& e = basListados::estadoListado();
    e.bVerFiltro = false;
    const basListados::Salida salida = basListados::GenerarListado(35);
    if (salida == basListados::Salida::Ventana && basListados::ventanas())
        basListados::ventanas()->MostrarVentana(e);
    return salida != basListados::Salida::Fallo;
}

bool CPersonalizado::GenerarListadoReporte(qint32 idFiltro, const QDate& fecha)
{
    return ObtenerSeleccionadosFiltrados(idFiltro, fecha) && listarBloque();
}

bool CPersonalizado::GenerarListadoReporteCategorico(qint32 idFiltro, const QString& categoria)
{
    return ObtenerSeleccionadosFiltradosCategoria(idFiltro, categoria) && listarBloque();
}

bool CPersonalizado::EliminarTablaPersonalizadoFiltradoTmp()
{
    m_guardados.clear();
    m_rangos.clear();
    return AtraparErrores(u"EliminarTablaPersonalizadoFiltradoTmp"_s, kModulo, [&] {
        basListados::TerminarLecturas(*m_c, kFiltrados);
        db::dropWorkTable(*m_c, u"PersonalizadoFiltradoTmp"_s);
    }, kPasoOperacion);
}

}  // namespace personalizado
