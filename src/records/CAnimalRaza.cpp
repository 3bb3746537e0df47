#include "records/CAnimalRaza.h"

#include "core/EscritorTabla.h"
#include "core/db/Connection.h"
#include "records/ListasTexto.h"
#include "core/basFuncionesDatos.h"
#include "records/RegistroComun.h"

using namespace registro;

namespace {
const QString kModulo = QStringLiteral("CRAZAANIMALES");
}

void CAnimalRaza::setRaza(int n, const QString& nombre)
{
    if (n < 1 || n > 4)
        return;
    qint32 id = HallarIdPorTexto(QStringLiteral("Razas"), QStringLiteral("IDRaza"), QStringLiteral("Nombre"), nombre);
    if (id == 0)
        id = HallarIdPorTexto(QStringLiteral("Razas"), QStringLiteral("IDRaza"), QStringLiteral("NombreCorto"), nombre);
    IDRaza[n - 1] = id;
}

QString CAnimalRaza::Raza(int n) const
{
    return n < 1 || n > 4 ? QString()
                          : HallarTextoPorId(QStringLiteral("Razas"), QStringLiteral("IDRaza"), QStringLiteral("Nombre"),
                                             IDRaza[n - 1]);
}

QString CAnimalRaza::RazaCorta(int n) const
{
    return n < 1 || n > 4 ? QString()
                          : HallarTextoPorId(QStringLiteral("Razas"), QStringLiteral("IDRaza"),
                                             QStringLiteral("NombreCorto"), IDRaza[n - 1]);
}

CAnimalRaza::CAnimalRaza(db::Connection& c) : m_c(c.shared_from_this()) {}

std::shared_ptr<db::Connection> CAnimalRaza::conexion() const
{
    return m_c ? m_c : basFunciones::ConexionFinca();
}

void CAnimalRaza::Init(qint32 idAnimal)
{
    IDAnimal = idAnimal;
    auto base = BaseSobre(conexion());
    base->OpenRecordset(QStringLiteral("SELECT * FROM RazaAnimales WHERE IDAnimal = ? LIMIT 1"), {idAnimal});
    if (base->Eof()) {
        IDRaza.fill(0);
        Num.fill(0);
        Den.fill(0);
        Modificado.clear();
        Creado.clear();
        GuidAnimalRaza.clear();
        base->CloseRecordset();
        return;
    }
    Cargar(base->Fields(QStringLiteral("IDAnimal")), IDAnimal);
    for (int i = 0; i < 4; ++i) {
        Cargar(base->Fields(QStringLiteral("IDRaza%1").arg(i + 1)), IDRaza[i]);
        Cargar(base->Fields(QStringLiteral("Num%1").arg(i + 1)), Num[i]);
        Cargar(base->Fields(QStringLiteral("Den%1").arg(i + 1)), Den[i]);
    }
    Cargar(base->Fields(QStringLiteral("Modificado")), Modificado);
    Cargar(base->Fields(QStringLiteral("Creado")), Creado);
    Cargar(base->Fields(QStringLiteral("GuidAnimalRaza")), GuidAnimalRaza);
    base->CloseRecordset();
}

bool CAnimalRaza::Guardar()
{
    Error.clear();
    if (IDAnimal < 1) {
        Error = QStringLiteral("El animal no existe.") + kCrLf;
        return false;
    }
    std::array<double, 4> raza{};
    for (int i = 0; i < 4; ++i)
        raza[size_t(i)] = IDRaza[size_t(i)];
    const bool ok = Atrapar(QStringLiteral("Guardar"), kModulo,
                            [&] { Escribir(*conexion(), IDAnimal, raza, Num, Den); });
    if (!ok)
        Error = QStringLiteral("No se pudo guardar la composición racial.") + kCrLf;
    return ok;
}

qint64 CAnimalRaza::Escribir(db::Connection& c, qint32 idAnimal, const std::array<double, 4>& idRaza,
                             const std::array<double, 4>& num, const std::array<double, 4>& den)
{
    const auto noNegativo = [](double v) { return v < 0 ? 0.0 : v; };
    EscritorTabla::Valores valores;
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        valores.emplace_back(QStringLiteral("IDRaza") + n, qlonglong(noNegativo(idRaza[size_t(i)])));
        valores.emplace_back(QStringLiteral("Num") + n, noNegativo(num[size_t(i)]));
        valores.emplace_back(QStringLiteral("Den") + n, noNegativo(den[size_t(i)]));
    }
    return EscritorTabla::Guardar(c, QStringLiteral("RazaAnimales"), {{QStringLiteral("IDAnimal"), idAnimal}}, valores,
                                  QStringLiteral("IDAnimal = ?"), {idAnimal});
}

QString CAnimalRaza::RazaAnimal(qint32 idAnimal)
{
    QString texto;
    Atrapar(QStringLiteral("RazaAnimal"), QStringLiteral("CRazaAnimal"), [&] {
        auto c = conexion();
        auto st = c->prepare(QStringLiteral("SELECT r.Num1, r.Den1, r.Num2, r.Den2, r.Num3, r.Den3, r.Num4, r.Den4, "
                                            "r.\"Razas.NombreCorto\", r.\"Razas_1.NombreCorto\", r.\"Razas_2.NombreCorto\", "
                                            "r.\"Razas_3.NombreCorto\" FROM cns_Razas r "
                                            "JOIN Animales a ON a.IDAnimal = r.IDAnimal WHERE r.IDAnimal = ? LIMIT 1"));
        st.bindAll({idAnimal});
        if (!st.next())
            return;
        for (int i = 0; i < 4; ++i) {
            const double num = st.value(2 * i).toDouble();
            const double den = st.value(2 * i + 1).toDouble();
            if (!(num > 0) || den == 0)
                continue;
            if (i > 0)
                texto += u' ';
            texto += QString::number(RedondearPar(num / den * 100)) + QStringLiteral("% ") + st.value(8 + i).toString();
        }
    });
    return texto.isEmpty() ? QStringLiteral("-") : texto;
}

QString CAnimalRaza::RazaPadre(qint32 idAnimal)
{
    const QVariant p = Escalar(*conexion(), QStringLiteral("SELECT IDPadre FROM Animales WHERE IDAnimal = ?"), {idAnimal},
                               QStringLiteral("RazaPadre"), kModulo);
    return p.toInt() > 0 ? RazaAnimal(p.toInt()) : QStringLiteral("-");
}

QString CAnimalRaza::RazaMadre(qint32 idAnimal)
{
    const QVariant m = Escalar(*conexion(), QStringLiteral("SELECT IDMadre FROM Animales WHERE IDAnimal = ?"), {idAnimal},
                               QStringLiteral("RazaMadre"), kModulo);
    return m.toInt() > 0 ? RazaAnimal(m.toInt()) : QStringLiteral("-");
}
