// The database procedures of basDatos, on the open farm.

#include "basDatos.h"

#include "core/AppPaths.h"
#include "core/AtraparErrores.h"
#include "core/CParametrosVarios.h"
#include "core/FarmHandles.h"
#include "core/ProgramSettings.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/AdoConnection.h"
#include "core/db/Connection.h"

#include <array>

namespace basDatos {

qint16 IDUltimoParto = 0;
QString strRazaAnimal;

namespace {

const QString kModulo = QStringLiteral("basDatos");

QString& urlMultifinca()
{
    static QString url;
    return url;
}

std::shared_ptr<db::Connection> conexionAdo()
{
    auto a = FarmHandles::connection();
    if (!a)
        return basFunciones::ConexionFinca();
    return a->connection();
}

long leerVelocidad(const QString& nombre)
{
    constexpr long kPorDefecto = 9600;
    auto c = conexionAdo();
    const QString texto = CParametrosVarios::Texto(*c, nombre).trimmed();
    long velocidad = 0;
    if (!texto.isEmpty()) {
        bool ok = false;
        velocidad = long(texto.toDouble(&ok));
        if (!ok)
            throw db::Error(ControlErrores::Err::TiposNoCoinciden,
                            QStringLiteral("No coinciden los tipos de datos: la velocidad \"%1\" no es un número.").arg(texto));
    }
    if (velocidad > 0)
        return velocidad;
    CParametrosVarios::Escribir(*c, nombre, QString::number(kPorDefecto));
    return kPorDefecto;
}

struct Bloque {
    long raza = 0;
    double num = 0;
    double den = 0;
    QString nombre;
};
using Composicion = std::array<Bloque, 4>;

// The four blocks of an animal's RazaAnimales row; false when it has none.
bool leerComposicion(const std::shared_ptr<db::Connection>& c, long idAnimal, Composicion& out)
{
    db::Statement st = c->prepare(QStringLiteral(
        "SELECT ra.IDRaza1, ra.Num1, ra.Den1, r1.Nombre, ra.IDRaza2, ra.Num2, ra.Den2, r2.Nombre, "
        "ra.IDRaza3, ra.Num3, ra.Den3, r3.Nombre, ra.IDRaza4, ra.Num4, ra.Den4, r4.Nombre "
        "FROM RazaAnimales ra LEFT JOIN Razas r1 ON r1.IDRaza = ra.IDRaza1 LEFT JOIN Razas r2 ON r2.IDRaza = ra.IDRaza2 "
        "LEFT JOIN Razas r3 ON r3.IDRaza = ra.IDRaza3 LEFT JOIN Razas r4 ON r4.IDRaza = ra.IDRaza4 "
        "WHERE ra.IDAnimal = ? LIMIT 1"));
    st.bind(1, qlonglong(idAnimal));
    if (!st.next())
        return false;
    for (int k = 0; k < 4; ++k) {
        out[size_t(k)].raza = long(st.value(4 * k).toLongLong());
        out[size_t(k)].num = st.value(4 * k + 1).toDouble();
        out[size_t(k)].den = st.value(4 * k + 2).toDouble();
        out[size_t(k)].nombre = st.value(4 * k + 3).toString();
    }
    return true;
}

}  // namespace

QDate FechaUltimoParto(long idAnimal, const QDate& fecha)
{
    QDate resultado = basFunciones::FechaCero();
    IDUltimoParto = 0;
    AtraparErrores(QStringLiteral("FechaUltimoParto"), kModulo, [&] {
        db::Statement st = basFunciones::ConexionFinca()->prepare(QStringLiteral(
            "SELECT Fecha, IDParto FROM Partos WHERE IDAnimal = ? AND substr(Fecha, 1, 10) <= ? ORDER BY Fecha DESC LIMIT 1"));
        st.bindAll({qlonglong(idAnimal), fecha});
        if (!st.next())
            return;
        const QDateTime dt = db::toDateTime(st.value(0));
        if (dt.isValid())
            resultado = dt.date();
        IDUltimoParto = qint16(st.value(1).toInt());
    });
    return resultado;
}

QDate CalculaFechaParto(const QDate& fecha, int dias)
{
    QDate resultado;
    AtraparErrores(QStringLiteral("CalculaFechaParto"), kModulo, [&] {
        const QString texto = CParametrosVarios::Instancia().DiasGestacion().trimmed();
        bool ok = false;
        const int gestacion = texto.toInt(&ok);
        if (!ok)
            throw db::Error(ControlErrores::Err::TiposNoCoinciden,
                            QStringLiteral("No coinciden los tipos de datos: los días de gestación \"%1\" no son un número.").arg(texto));
        resultado = fecha.addDays(qint64(gestacion) - dias);
    });
    return resultado;
}

long LeerVelocidadSensor() { return leerVelocidad(QStringLiteral("VelocidadSensor")); }
long LeerVelocidadBascula() { return leerVelocidad(QStringLiteral("VelocidadBascula")); }

QString ContarAnimalesEnFinca()
{
    const QDate hoy = Reloj::Hoy();
    const QVariant n = conexionAdo()->scalar(
        QStringLiteral("SELECT COUNT(*) FROM Animales a WHERE IFNULL(a.EsPajilla, 0) = 0 "
                       "AND EXISTS (SELECT 1 FROM EntradaAnimales e WHERE e.IDAnimal = a.IDAnimal AND substr(e.Fecha, 1, 10) <= ?) "
                       "AND NOT EXISTS (SELECT 1 FROM SalidaAnimales s WHERE s.IDAnimal = a.IDAnimal AND substr(s.Fecha, 1, 10) < ?)"),
        {hoy, hoy});
    return QString::number(n.toLongLong());
}

void CargarURLMultifinca()
{
    const QString porDefecto =
        ProgramSettings::value(QStringLiteral("Multifinca/URLPorDefecto"), QStringLiteral("http://localhost:8080/multifinca/carga"))
            .toString();
    QString url;
    AtraparErrores(QStringLiteral("CargarURLMultifinca"), kModulo, [&] {
        db::OpenOptions lectura;
        lectura.access = db::Access::ReadOnly;
        auto c = db::Connection::open(AppPaths::templateFarmFile(), FarmHandles::farmKey(), lectura);
        url = CParametrosVarios::Texto(*c, QStringLiteral("URLMultifinca")).trimmed();
        c->close();
    });
    urlMultifinca() = url.isEmpty() ? porDefecto : url;
}

QString URLMultifinca()
{
    if (urlMultifinca().isEmpty())
        CargarURLMultifinca();
    return urlMultifinca();
}

bool CreaReabsorcionEmbrionaria(long idAnimal, int /*dias*/, const QDate& fecha)
{
    return AtraparErrores(QStringLiteral("CreaReabsorcionEmbrionaria"), kModulo, [&] {
        auto c = basFunciones::ConexionFinca();
        const QDateTime ahora = Reloj::Ahora();
        db::Transaction t(c);
        c->execute(QStringLiteral("INSERT INTO Curativa (IDAnimal, IDDiagnostico, Fecha, Tratamiento, GuidCurativa, Creado, "
                                  "Modificado) VALUES (?, 23, ?, '+', ?, ?, ?)"),
                   {qlonglong(idAnimal), fecha, basFunciones::GenerarGuid(false, true), ahora, ahora});
        c->execute(QStringLiteral("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion, EstimarPorPalpacion, IDHallazgoUtero, "
                                  "GuidPalpacion, Creado, Modificado) VALUES (?, ?, 0, 0, 44, ?, ?, ?)"),
                   {qlonglong(idAnimal), fecha, basFunciones::GenerarGuid(false, true), ahora, ahora});
        t.commit();
    });
}

bool EliminarTransferenciaEmbrion(long idAnimal)
{
    return AtraparErrores(QStringLiteral("EliminarTransferenciaEmbrion"), kModulo, [&] {
        basFunciones::EliminarConRegistro(basFunciones::ConexionFinca(), 122, QStringLiteral("IDAnimal = ?"), {qlonglong(idAnimal)});
    });
}

QString CalcularRazaCria(long idAnimal, long idPadre, long idMadre)
{
    QString texto;
    if (idPadre == -1 || idMadre == -1) {
        strRazaAnimal.clear();  // no stale text of another animal
        return texto;
    }
    AtraparErrores(QStringLiteral("CalcularRazaCria"), kModulo, [&] {
        auto c = basFunciones::ConexionFinca();
        Composicion bloques{};
        double d = 1;
        Composicion padre{};
        if (leerComposicion(c, idPadre, padre)) {
            d = padre[0].den;
            for (int k = 0; k < 4 && padre[size_t(k)].raza > 0; ++k)
                bloques[size_t(k)] = padre[size_t(k)];
        }
        Composicion madre{};
        if (leerComposicion(c, idMadre, madre)) {
            d *= madre[0].den;
            for (Bloque& s : bloques)
                if (s.den > 0) {
                    s.num = s.num * d / s.den;
                    s.den = d;
                }
            for (int k = 0; k < 4 && madre[size_t(k)].raza > 0; ++k) {
                const Bloque& m = madre[size_t(k)];
                Bloque* igual = nullptr;
                Bloque* vacio = nullptr;
                for (Bloque& s : bloques) {
                    if (!igual && s.raza == m.raza)
                        igual = &s;
                    if (!vacio && s.raza == 0)
                        vacio = &s;
                }
                if (igual) {
                    if (m.den > 0)
                        igual->num += m.num * d / m.den;
                } else if (vacio && m.den > 0) {
                    *vacio = Bloque{m.raza, m.num * d / m.den, d, m.nombre};
                }
            }
        }
        double suma = 0;
        for (const Bloque& s : bloques)
            if (s.num > 0)
                suma += s.num;
        for (Bloque& s : bloques)
            if (s.den > 0)
                s.den = suma;

        const QDateTime ahora = Reloj::Ahora();
        QVariantList valores;
        for (const Bloque& s : bloques)
            valores << qlonglong(s.raza) << s.num << s.den;
        db::Transaction t(c);
        QVariantList actualizar = valores;
        actualizar << ahora << qlonglong(idAnimal);
        if (c->execute(QStringLiteral("UPDATE RazaAnimales SET IDRaza1 = ?, Num1 = ?, Den1 = ?, IDRaza2 = ?, Num2 = ?, Den2 = ?, "
                                      "IDRaza3 = ?, Num3 = ?, Den3 = ?, IDRaza4 = ?, Num4 = ?, Den4 = ?, Modificado = ? "
                                      "WHERE IDAnimal = ?"),
                       actualizar)
            == 0) {
            QVariantList insertar{qlonglong(idAnimal)};
            insertar << valores << basFunciones::GenerarGuid(false, true) << ahora << ahora;
            c->execute(QStringLiteral("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1, IDRaza2, Num2, Den2, IDRaza3, Num3, "
                                      "Den3, IDRaza4, Num4, Den4, GuidAnimalRaza, Creado, Modificado) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       insertar);
        }
        t.commit();

        texto.clear();
        for (const Bloque& s : bloques)
            if (s.raza > 0 && s.den > 0)
                texto += QString::number(100.0 * s.num / s.den, 'g', 15) + QStringLiteral("% ") + s.nombre + u' ';
    });
    strRazaAnimal = texto;
    return texto;
}

}  // namespace basDatos
