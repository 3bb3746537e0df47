#include "CDatosFinca.h"

#include "core/AtraparErrores.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"

namespace {

const QString kModulo = QStringLiteral("CDatosFinca");

std::unique_ptr<CDatosFinca>& compartido()
{
    static std::unique_ptr<CDatosFinca> p;
    return p;
}
std::weak_ptr<db::Connection>& conexionCompartida()
{
    static std::weak_ptr<db::Connection> c;
    return c;
}

std::shared_ptr<db::Connection> conexionFincaAbierta()
{
    auto d = FarmHandles::database();
    if (!d || !d->isOpen())
        return {};
    try {
        return d->connection();
    } catch (const db::Error&) {
        return {};
    }
}

}  // namespace

CDatosFinca::CDatosFinca() : m_deFincaAbierta(true)
{
    m_conexion = conexionFincaAbierta();
    cargar();
}

CDatosFinca::CDatosFinca(std::shared_ptr<db::Connection> conexion) : m_conexion(conexion)
{
    cargar();
}

CDatosFinca& CDatosFinca::Instancia()
{
    auto& p = compartido();
    auto actual = conexionFincaAbierta();
    if (!p || conexionCompartida().lock() != actual) {
        p = std::make_unique<CDatosFinca>();
        conexionCompartida() = actual;
    }
    return *p;
}

void CDatosFinca::LiberarInstancia()
{
    compartido().reset();
    conexionCompartida().reset();
}

std::shared_ptr<db::Connection> CDatosFinca::conexion() const
{
    auto c = m_conexion.lock();
    if (!c && m_deFincaAbierta)
        c = conexionFincaAbierta();
    return c;
}

void CDatosFinca::cargar()
{
    m_valores.clear();
    auto c = conexion();
    if (!c)
        return;
    AtraparErrores(QStringLiteral("Class_Initialize"), kModulo, [&] {
        m_valores.clear();
        db::Statement st = c->prepare(QStringLiteral("SELECT Control, Valor FROM DatosFinca"));
        while (st.next()) {
            const QString control = st.value(0).toString();
            if (!control.isEmpty())
                m_valores.insert(control.toLower(), st.value(1).toString());
        }
    });
}

QString CDatosFinca::Valor(const QString& control) const
{
    return m_valores.value(control.toLower());
}

bool CDatosFinca::Existe(const QString& control) const
{
    return m_valores.contains(control.toLower());
}

bool CDatosFinca::Guardar(const QString& control, const QString& valor)
{
    const bool ok = AtraparErrores(QStringLiteral("Guardar"), kModulo, [&] {
        auto c = conexion();
        if (!c)
            throw db::Error(ControlErrores::Err::ObjetoNoEstablecido,
                            QStringLiteral("No hay una finca abierta para guardar sus datos."));
        const QDateTime ahora = Reloj::Ahora();
        db::Transaction t(c);
        if (c->execute(QStringLiteral("UPDATE DatosFinca SET Valor = ?, Modificado = ? WHERE Control = ?"),
                       {valor, ahora, control})
            == 0) {
            c->execute(QStringLiteral("INSERT INTO DatosFinca (Control, Valor, GuidFincaDatoBasico, Creado, Modificado) "
                                      "VALUES (?, ?, ?, ?, ?)"),
                       {control, valor, basFunciones::GenerarGuid(false, true), ahora, ahora});
        }
        t.commit();
    });
    if (ok)
        m_valores.insert(control.toLower(), valor);
    return ok;
}
