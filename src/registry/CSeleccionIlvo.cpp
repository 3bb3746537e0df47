/*
 * Keeps the work table SeleccionIlvo, where animals are ticked and given chips for the registry's
 * request. Llenar replaces the whole content from a view, Filas reads it back as rows keyed by
 * rowid, and the Guardar methods write single cells through that key. Campos ties this together:
 * its index is the grid column, the place in Fila::valores and the column number GuardarValor
 * takes. Llenar deletes and inserts every row, so keys read before it must not be used afterwards.
 */
#include "registry/CSeleccionIlvo.h"

#include "core/basDatos.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"

#include <QDateTime>

#include <optional>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace {

// The table's own column order: the view is inserted into it by name.
const QStringList& columnasTabla()
{
    // 34 names: the 35 of Campos with the name counted once. The same list serves as INSERT target
    // and SELECT source, so each value lands under its own name whatever order the view has.
    static const QStringList c{
        u"anonacimiento"_s, u"cola"_s, u"color"_s, u"fechaajuste120"_s, u"fechaajuste150"_s, u"fechaajuste210"_s,
        u"fechaajusteactual"_s, u"fechadestete"_s, u"genero"_s, u"idanimal"_s, u"idmadre"_s, u"idpadre"_s,
        u"letraanno"_s, u"nacimiento"_s, u"nombre"_s, u"numeromicrochip"_s, u"orejaderecha"_s, u"orejaizquierda"_s,
        u"pescrotal"_s, u"pesoajustado120"_s, u"pesoajustado150"_s, u"pesoajustado210"_s, u"pesoajustadoactual"_s,
        u"pesoajustadodestete"_s, u"pesoajustadonacim"_s, u"porcraza"_s, u"prefijo"_s, u"raza"_s,
        u"registromadre"_s, u"registropadre"_s, u"seleccion"_s, u"tipoconcepcion"_s, u"tipodestete"_s,
        u"tipoparto"_s};
    return c;
}

void filaEscrita(db::Connection& c)
{
    // Reads the count of the statement just run, so no other write may come in between. SQLite
    // counts a matched row even when its value does not change; 0 means the rowid is gone.
    if (c.changes() != 1)
        throw db::Error(db::err::kNoCurrentRecord, u"La fila de la lista de chequeo ya no existe."_s);
}

}  // namespace

const QStringList& CSeleccionIlvo::Campos()
{
    // The order is a contract: Titulos matches it index by index, kColumnaChip and kColumnaAnimal
    // point into it, and ArchivosIlvo::SolicitudTexto reads columns by number. Letter case may
    // differ from the table's, as the lookups ignore it.
    static const QStringList c{
        u"seleccion"_s, u"NUMEROMICROCHIP"_s, u"prefijo"_s, u"anonacimiento"_s, u"letraanno"_s, u"Nombre"_s,
        u"orejaderecha"_s, u"orejaizquierda"_s, u"cola"_s, u"Nombre"_s, u"genero"_s, u"raza"_s, u"porcraza"_s,
        u"color"_s, u"tipoParto"_s, u"TipoConcepcion"_s, u"Nacimiento"_s, u"PesoAjustadoNacim"_s, u"pescrotal"_s,
        u"Pesoajustado120"_s, u"Fechaajuste120"_s, u"pesoajustado150"_s, u"fechaajuste150"_s, u"pesoajustado210"_s,
        u"fechaajuste210"_s, u"fechaajusteactual"_s, u"PesoAjustadoActual"_s, u"fechadestete"_s,
        u"pesoajustadodestete"_s, u"tipodestete"_s, u"registropadre"_s, u"idpadre"_s, u"registromadre"_s,
        u"idmadre"_s, u"idanimal"_s};
    return c;
}

const QStringList& CSeleccionIlvo::Titulos()
{
    static const QStringList t{
        u"Selección"_s, u"No.Microchip"_s, u"Prefijo"_s, u"Año Nacimiento"_s, u"Letra año"_s, u"Identificación"_s,
        u"Oreja Der."_s, u"Oreja Izq."_s, u"Cola"_s, u"Nombre"_s, u"Sexo"_s, u"Raza"_s, u"Porc.Raza"_s, u"Color"_s,
        u"Tipo Parto"_s, u"Tipo Concp."_s, u"Nacimiento"_s, u"Peso Nacimiento"_s, u"Circ. Escrotal"_s,
        u"Peso 120 dias"_s, u"Fecha 120 dias"_s, u"Peso 150 días"_s, u"Fecha 150 días"_s, u"Peso 210 días"_s,
        u"Fecha 210 días"_s, u"Fecha eval"_s, u"Peso Eval"_s, u"Fecha Destete"_s, u"Peso destete"_s,
        u"Tipo destete"_s, u"Folio padre"_s, u"Id. Padre"_s, u"Folio madre"_s, u"Id. Madre"_s, u"idanimal"_s};
    return t;
}

void CSeleccionIlvo::FilasGrilla::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    if (!Escribe(valores, u"numeromicrochip"_s))
        return;
    const QString chip = basDatos::FormatearCodigoChip(ValorFinal(c, fila, valores, u"numeromicrochip"_s).toString().trimmed());
    if (chip.isEmpty())
        return;
    // A new row has no rowid yet; 0 then excludes none, as SQLite numbers rows from 1 by default.
    // An edited row is excluded so that saving its own chip again is no duplicate.
    if (CSeleccionIlvo(c.shared_from_this()).FilaConChip(chip, fila.value_or(0)) != 0)
        Rechazar(QString::fromUtf8(kChipRepetido));
}

CSeleccionIlvo::CSeleccionIlvo(std::shared_ptr<db::Connection> c) : m_c(std::move(c)) {}

void CSeleccionIlvo::Llenar(int iAsociacion, const QDate& hoy)
{
    const QString vista = iAsociacion == 2 ? u"cns_SeleccionCoc"_s : u"cns_SeleccionIlvo"_s;
    const QString columnas = columnasTabla().join(u", "_s);
    db::Transaction t(m_c);
    // The period is saved before the view is read. 1825 is five times 365, so leap days put the
    // start a day or two later than the same date five years back.
    basFunciones::GuardarFechasListados(*m_c, hoy.addDays(-kDiasPeriodo), hoy);
    m_c->execute(u"DELETE FROM SeleccionIlvo"_s);
    m_c->execute(u"INSERT INTO SeleccionIlvo (%1) SELECT %1 FROM %2"_s.arg(columnas, vista));
    t.commit();
}

std::optional<QString> CSeleccionIlvo::CampoDeOrden(int columna) const
{
    if (columna < 0 || columna >= Campos().size())
        return std::nullopt;
    const QString campo = Campos().at(columna);
    for (const QString& real : m_c->columnNames(u"SeleccionIlvo"_s))
        if (real.compare(campo, Qt::CaseInsensitive) == 0)
            return real;
    return std::nullopt;
}

QString CSeleccionIlvo::ConsultaOrdenada(const QString& campo) const
{
    QStringList cols;
    for (const QString& f : Campos())
        cols << u"su."_s + f;
    // The rowid comes first, so grid column i is result column i + 1; as last sort key it keeps
    // rows with equal values in a steady order.
    return u"SELECT su.rowid, %1 FROM SeleccionIlvo AS su ORDER BY su.%2, su.rowid"_s.arg(cols.join(u", "_s),
                                                                                          db::quoteIdentifier(campo));
}

std::vector<CSeleccionIlvo::Fila> CSeleccionIlvo::Filas(const QString& campo) const
{
    // An unknown field falls back to the name instead of failing, so only a real column name
    // reaches the SQL.
    QString orden = u"nombre"_s;
    for (const QString& real : m_c->columnNames(u"SeleccionIlvo"_s))
        if (real.compare(campo, Qt::CaseInsensitive) == 0)
            orden = real;
    std::vector<Fila> r;
    auto st = m_c->prepare(ConsultaOrdenada(orden));
    std::vector<bool> fechas;
    for (int i = 0; i < Campos().size(); ++i)
        fechas.push_back(st.columnType(i + 1) == db::ColumnType::DateTime);
    // A stored yyyy-MM-dd gives the date-time value() gives it; building a
    // local date-time is the costly part, and the rows share few days.
    std::unordered_map<qint64, QVariant> dias;
    // Shortcut for date cells holding exactly ten characters as yyyy-MM-dd. Anything else, such as
    // a text with a time, a Null or an impossible day like 30 February, gives nothing, and the
    // loop below then takes st.value().
    const auto dia = [&](int col) -> std::optional<QVariant> {
        if (st.cellType(col) != db::CellType::Text)
            return std::nullopt;
        const QByteArrayView texto = st.utf8(col);
        if (texto.size() != 10)
            return std::nullopt;
        const char* t = texto.data();
        for (int k : {0, 1, 2, 3, 5, 6, 8, 9})
            if (t[k] < '0' || t[k] > '9')
                return std::nullopt;
        if (t[4] != '-' || t[7] != '-')
            return std::nullopt;
        const QDate d((t[0] - '0') * 1000 + (t[1] - '0') * 100 + (t[2] - '0') * 10 + (t[3] - '0'),
                      (t[5] - '0') * 10 + (t[6] - '0'), (t[8] - '0') * 10 + (t[9] - '0'));
        if (!d.isValid())
            return std::nullopt;
        auto it = dias.find(d.toJulianDay());
        if (it == dias.end())
            it = dias.emplace(d.toJulianDay(), QVariant(QDateTime(d, QTime(0, 0)))).first;
        return it->second;
    };
    while (st.next()) {
        Fila f;
        f.clave = st.value(0).toLongLong();
        f.valores.reserve(Campos().size());
        for (int i = 0; i < Campos().size(); ++i) {
            std::optional<QVariant> v = fechas[size_t(i)] ? dia(i + 1) : std::nullopt;
            f.valores.push_back(v ? std::move(*v) : st.value(i + 1));
        }
        r.push_back(std::move(f));
    }
    return r;
}

qint64 CSeleccionIlvo::FilaConChip(const QString& chip, qint64 excepto) const
{
    const QString buscado = basDatos::FormatearCodigoChip(chip.trimmed());
    if (buscado.isEmpty())
        return 0;
    // Stored chips may be in another form, so both sides go through FormatearCodigoChip in code;
    // comparing in SQL would miss those.
    auto st = m_c->prepare(u"SELECT rowid, numeromicrochip FROM SeleccionIlvo WHERE rowid <> ? "
                           "AND numeromicrochip IS NOT NULL AND numeromicrochip <> ''"_s);
    st.bindAll({excepto});
    while (st.next())
        if (basDatos::FormatearCodigoChip(st.value(1).toString().trimmed()) == buscado)
            return st.value(0).toLongLong();
    return 0;
}

void CSeleccionIlvo::GuardarSeleccion(qint64 clave, bool marcada)
{
    m_c->execute(u"UPDATE SeleccionIlvo SET seleccion = ? WHERE rowid = ?"_s, {marcada ? -1 : 0, clave});
    filaEscrita(*m_c);
}

void CSeleccionIlvo::GuardarChip(qint64 clave, const QString& chip)
{
    const QString texto = basDatos::FormatearCodigoChip(chip.trimmed());
    m_c->execute(u"UPDATE SeleccionIlvo SET numeromicrochip = ? WHERE rowid = ?"_s,
                 {texto.isEmpty() ? QVariant() : QVariant(texto), clave});
    filaEscrita(*m_c);
}

void CSeleccionIlvo::GuardarValor(qint64 clave, int columna, const QVariant& valor)
{
    const auto campo = CampoDeOrden(columna);
    // Columns outside the grid give no field; 34 is refused because it says which animal the row
    // is.
    if (!campo || columna == kColumnaAnimal)
        throw db::Error(db::err::kNoCurrentRecord, u"La columna no se puede modificar."_s);
    if (columna == kColumnaChip)
        return GuardarChip(clave, valor.toString());
    // A column name cannot be a bound parameter, so the table's own spelling is quoted into the
    // text and only the values are bound. Columns 5 and 9 both write the name.
    m_c->execute(u"UPDATE SeleccionIlvo SET %1 = ? WHERE rowid = ?"_s.arg(db::quoteIdentifier(*campo)), {valor, clave});
    filaEscrita(*m_c);
}

void CSeleccionIlvo::SeleccionarTodo(bool marcada)
{
    m_c->execute(u"UPDATE SeleccionIlvo SET seleccion = ?"_s, {marcada ? -1 : 0});
}

void CSeleccionIlvo::InvertirSeleccion()
{
    // -1 becomes 0; 0 and Null become -1.
    m_c->execute(u"UPDATE SeleccionIlvo SET seleccion = CASE WHEN IFNULL(seleccion, 0) = 0 THEN -1 ELSE 0 END"_s);
}
