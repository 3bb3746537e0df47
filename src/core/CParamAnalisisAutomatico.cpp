/*
 * Holds the farm's analysis parameters as texts in one shared object that follows the open
 * connection. Instancia builds it from the table when needed; GuardarParametro checks a new value,
 * writes it to the database and only then changes the copy in memory. Codes count from 0 and row
 * numbers from 1, so each crossing between them adds or subtracts one.
 */
#include "core/CParamAnalisisAutomatico.h"

#include "core/AtraparErrores.h"
#include "core/CTablaNombreValor.h"
#include "core/EscritorTabla.h"
#include "core/LectorNumero.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"

#include <memory>

namespace {

const QString kModulo = QStringLiteral("CParamAnalisisAutomatico");

struct Compartida {
    std::unique_ptr<CParamAnalisisAutomatico> objeto;
    // Weak, so that this record does not keep a farm's connection alive.
    std::weak_ptr<db::Connection> conexion;
};

Compartida& compartida()
{
    static Compartida c;
    return c;
}

// An unreadable text also puts 0 in *v, so only the returned bool tells it from a real zero.
bool esNumero(const QString& t, double* v)
{
    const auto n = LectorNumero::Numero(t);
    *v = n.value_or(0);
    return n.has_value();
}

}  // namespace

CParamAnalisisAutomatico::CParamAnalisisAutomatico()
{
    auto c = CTablaNombreValor::conexionFincaAbierta();
    if (!c)
        return;
    db::Statement st = c->prepare(QStringLiteral("SELECT IDParamAnalisisAutomatico, Valor FROM ParamAnalisisAutomatico"));
    while (st.next()) {
        const int id = st.value(0).toInt();
        // Row 7 fills slot 6; a number outside 1 to 7 would fall outside the array and is ignored.
        // Slots without a row stay empty, as do all of them when no farm is open.
        if (id >= 1 && id <= 7)
            m_valores[id - 1] = st.value(1).isNull() ? QString() : st.value(1).toString();
    }
}

CParamAnalisisAutomatico& CParamAnalisisAutomatico::Instancia()
{
    Compartida& s = compartida();
    auto actual = CTablaNombreValor::conexionFincaAbierta();
    // Replacing the object destroys the previous one, so callers should not keep the returned
    // reference across a change of farm.
    if (!s.objeto || s.conexion.lock() != actual) {
        s.objeto = std::make_unique<CParamAnalisisAutomatico>();
        s.conexion = actual;
    }
    return *s.objeto;
}

void CParamAnalisisAutomatico::NullInstancia()
{
    compartida().objeto.reset();
    compartida().conexion.reset();
}

QString CParamAnalisisAutomatico::Valor(int codigo) const
{
    return codigo >= 0 && codigo < 7 ? m_valores[codigo] : QString();
}

QString CParamAnalisisAutomatico::ObtenerNombreParametro(int codigo) const
{
    auto c = basFunciones::ConexionFinca();
    return c->scalar(QStringLiteral("SELECT Nombre FROM ParamAnalisisAutomatico WHERE IDParamAnalisisAutomatico = ?"), {codigo + 1})
        .toString();
}

void CParamAnalisisAutomatico::AsignarParametro(int codigo, const QString& valor)
{
    if (codigo >= 0 && codigo < 7)
        m_valores[codigo] = valor;
}

bool CParamAnalisisAutomatico::GuardarParametro(int codigo, const QString& valor)
{
    double numero = 0;
    // The range is tested first, so a bad code is refused even with a numeric value.
    if (codigo < 0 || codigo > 6 || !esNumero(valor, &numero)) {
        m_error = QStringLiteral("El valor para el parámetro \"%1\" debe ser numérico").arg(ObtenerNombreParametro(codigo));
        return false;
    }
    const bool ok = AtraparErrores(QStringLiteral("GuardarParametro"), kModulo, [&] {
        const qint64 n = EscritorTabla::Actualizar(*basFunciones::ConexionFinca(), QStringLiteral("ParamAnalisisAutomatico"),
                                  {{QStringLiteral("Valor"), QString::number(numero, 'g', 15)}, {QStringLiteral("Modificado"), Reloj::Ahora()}}, QStringLiteral("IDParamAnalisisAutomatico = ?"), {codigo + 1});
        // A row that is not there stored nothing: no success to report.
        if (n == 0)
            throw db::Error(db::err::kRecordDeleted,
                            QStringLiteral("La granja no tiene el parámetro %1 del análisis automático: no se guardó.")
                                .arg(codigo + 1));
    });
    // The copy gets the same formatting as the row: a value of 12.0 is kept as "12" in both.
    if (ok)
        AsignarParametro(codigo, QString::number(numero, 'g', 15));  // as stored, "." for decimals
    return ok;
}
