/*
 * Reads and rewrites single rows of InformePorTiempo. Init copies a row into the fields and
 * Guardar writes those fields back, while ObtenerNumeroMes queries one cell directly and leaves
 * the fields alone. Database failures go through the central handler, each under the name of its
 * step.
 */
#include "webanalysis/expertsystem/CInformePorTiempo.h"

#include "core/AtraparErrores.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "reports/TablaIndicadores.h"

#include <optional>

using namespace Qt::StringLiterals;

CInformePorTiempo::CInformePorTiempo(std::shared_ptr<db::Connection> conexion) : m_conexion(std::move(conexion)) {}

CInformePorTiempo& CInformePorTiempo::Instancia()
{
    static CInformePorTiempo instancia;
    return instancia;
}

std::shared_ptr<db::Connection> CInformePorTiempo::conexion() const
{
    // Resolved at each call, so an instance without its own connection, such as the default one,
    // follows whichever farm is open.
    return m_conexion ? m_conexion : basFunciones::ConexionFinca();
}

double CInformePorTiempo::M(int periodo) const
{
    return periodo >= 1 && periodo <= 12 ? m_meses[size_t(periodo - 1)] : 0.0;
}

void CInformePorTiempo::SetM(int periodo, double valor)
{
    if (periodo >= 1 && periodo <= 12)
        m_meses[size_t(periodo - 1)] = valor;
}

void CInformePorTiempo::Init(int numero)
{
    // Opening the row is Init's step and copying its fields
    // CargarPropiedades'; past a failed opening nothing is loaded.
    std::optional<db::Statement> st;
    bool hay = false;
    // Past a failure here the fields keep what they held before the call, not -1.
    if (!AtraparErrores(u"Init"_s, u"CInformePorTiempo"_s, [&] {
            st.emplace(conexion()->prepare(u"SELECT \"Año\", \"Número\", [1], [2], [3], [4], [5], [6], [7], [8], [9], "
                                           u"[10], [11], [12] FROM InformePorTiempo WHERE \"Número\" = ?"_s));
            st->bind(1, numero);
            hay = st->next();
        }))
        return;
    AtraparErrores(u"CargarPropiedades"_s, u"CInformePorTiempo"_s, [&] {
        // The test of hay comes first, so no column is read without a row. The row number then
        // becomes -1 too, and a later Guardar would look for row -1.
        auto celda = [&](int col) { return !hay || st->isNull(col) ? -1.0 : st->real(col); };
        m_anio = int(celda(0));
        m_numero = int(celda(1));
        // Columns 0 and 1 are the year and the number, so period 1 (k = 0) is column 2 and period
        // 12 is column 13.
        for (int k = 0; k < 12; ++k)
            m_meses[size_t(k)] = celda(k + 2);
    });
}

double CInformePorTiempo::ObtenerNumeroMes(int numero, int periodo)
{
    if (periodo < 1 || periodo > 12)
        return 0.0;
    // A missing row answers 0; a failed read or an empty value goes to the
    // central handler, and the answer stays 0 past it.
    double r = 0.0;
    AtraparErrores(u"ObtenerNumeroMes"_s, u"CInformePorTiempo"_s, [&] {
        // The column's name is the checked period number, never data.
        db::Statement st =
            conexion()->prepare(u"SELECT [%1] AS Mes FROM InformePorTiempo WHERE \"Número\" = ?"_s.arg(periodo));
        st.bind(1, numero);
        if (!st.next())
            return;
        // Unlike Init, which turns a Null cell into -1, this read treats it as an error.
        if (st.isNull(0))
            throw db::Error(ControlErrores::Err::UsoNoValidoDeNull, u"Uso no válido de Null"_s);
        r = st.real(0);
    });
    return r;
}

bool CInformePorTiempo::Guardar()
{
    bool existe = false;
    const ResultadoPaso r = AtraparErrores(u"Guardar"_s, u"CInformePorTiempo"_s, [&] {
        const auto c = conexion();
        // Checked before the table is built, so a number without a row ends here with nothing
        // written.
        existe = c->scalar(u"SELECT COUNT(*) FROM InformePorTiempo WHERE \"Número\" = ?"_s, {m_numero}).toLongLong() > 0;
        if (!existe)
            return;
        // A table whose range is the one row, from m_numero to m_numero, with its 12 periods.
        TablaIndicadores fila(m_numero, m_numero, 12);
        for (int k = 1; k <= 12; ++k)
            fila.fijar(m_numero, k, m_meses[size_t(k - 1)]);
        fila.fijarAnio(m_numero, m_anio);
        fila.GuardarInformePorTiempo(c);
    }, Trampa{0});
    // The row may exist and its write still fail, so both results are needed for true.
    return r && existe;
}
