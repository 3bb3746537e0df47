#include "CatalogoAjustes.h"

#include "core/ProgramSettings.h"
#include "core/RegTool.h"

namespace ajustes {

namespace {

QVariant guardado(const Ajuste& a, const QString& nombre)
{
    switch (a.almacen) {
    case Almacen::Programa: {
        const QVariant v = ProgramSettings::value(nombre);
        return v.isValid() ? v : QVariant();
    }
    case Almacen::Sesion: {
        // GetSetting has no "missing": a null default tells it apart.
        const QString v = RegTool::GetSetting(a.seccion(), nombre, QString());
        return v.isNull() ? QVariant() : QVariant(v);
    }
    case Almacen::Registro:
        return RegTool::QueryKeyValue(RegTool::HKEY_CURRENT_USER, a.seccion(), nombre);
    case Almacen::Finca:
        break;
    }
    Q_ASSERT_X(false, "ajustes", "the farm's settings are read on a connection");
    return {};
}

bool guardar(const Ajuste& a, const QString& nombre, const QVariant& valor)
{
    switch (a.almacen) {
    case Almacen::Programa:
        return ProgramSettings::setValue(nombre, valor);
    case Almacen::Sesion:
        return RegTool::SaveSetting(a.seccion(), nombre, valor.toString());
    case Almacen::Registro:
        return RegTool::SetKeyValue(RegTool::HKEY_CURRENT_USER, a.seccion(), nombre, valor,
                                    a.forma == Forma::Entero ? RegTool::REG_DWORD : RegTool::REG_SZ);
    case Almacen::Finca:
        break;
    }
    Q_ASSERT_X(false, "ajustes", "the farm's settings are written on a connection");
    return false;
}

}  // namespace

bool Ajuste::patron() const { return QLatin1String(clave).contains(QLatin1String("%1")); }

QString Ajuste::nombre() const
{
    Q_ASSERT_X(!patron(), clave, "a pattern needs its variable part");
    return QString::fromLatin1(clave);
}

QString Ajuste::nombre(const QString& parte) const
{
    Q_ASSERT_X(patron(), clave, "a fixed key takes no part");
    return QString::fromLatin1(clave).arg(parte);
}

const std::vector<const Ajuste*>& Todos()
{
#define VESKAROL_AJUSTE_F(n, k, f, d) &finca::n,
#define VESKAROL_AJUSTE_P(n, k, f, d) &programa::n,
#define VESKAROL_AJUSTE_S(n, g, k, f, d) &sesion::n,
#define VESKAROL_AJUSTE_R(n, g, k, f, d) &registro::n,
    static const std::vector<const Ajuste*> todos{
        VESKAROL_AJUSTES_FINCA(VESKAROL_AJUSTE_F) VESKAROL_AJUSTES_PROGRAMA(VESKAROL_AJUSTE_P)
            VESKAROL_AJUSTES_SESION(VESKAROL_AJUSTE_S) VESKAROL_AJUSTES_REGISTRO(VESKAROL_AJUSTE_R)};
#undef VESKAROL_AJUSTE_F
#undef VESKAROL_AJUSTE_P
#undef VESKAROL_AJUSTE_S
#undef VESKAROL_AJUSTE_R
    return todos;
}

QVariant Valor(const Ajuste& a, const QString& parte)
{
    return guardado(a, a.patron() ? a.nombre(parte) : a.nombre());
}

QString Texto(const Ajuste& a)
{
    const QVariant v = Valor(a);
    return v.isValid() ? v.toString() : a.defecto();
}

QString Texto(const Ajuste& a, const QString& parte)
{
    const QVariant v = Valor(a, parte);
    return v.isValid() ? v.toString() : a.defecto();
}

bool Booleano(const Ajuste& a)
{
    const QVariant v = Valor(a);
    return (v.isValid() ? v : QVariant(a.defecto())).toBool();
}

int Entero(const Ajuste& a)
{
    bool ok = false;
    const QVariant v = Valor(a);
    const int n = v.toInt(&ok);
    return v.isValid() && ok ? n : a.defecto().toInt();
}

bool Guardar(const Ajuste& a, const QVariant& valor) { return guardar(a, a.nombre(), valor); }

bool Guardar(const Ajuste& a, const QString& parte, const QVariant& valor)
{
    return guardar(a, a.nombre(parte), valor);
}

bool GuardarSinAviso(const Ajuste& a, const QString& parte, const QString& valor)
{
    Q_ASSERT(a.almacen == Almacen::Registro && a.forma != Forma::Entero);
    return RegTool::SetKeyTextSinAviso(RegTool::HKEY_CURRENT_USER, a.seccion(), a.nombre(parte), valor);
}

bool Quitar(const Ajuste& a, const QString& parte)
{
    Q_ASSERT(a.almacen == Almacen::Registro);
    return RegTool::DeleteValue(RegTool::HKEY_CURRENT_USER, a.seccion(), a.nombre(parte));
}

QString finca::AlAgregar(const Ajuste& a)
{
#define VESKAROL_ALTA(n, v)      \
    if (&a == &finca::n)         \
        return QStringLiteral(v);
    VESKAROL_ALTAS_FINCA(VESKAROL_ALTA)
#undef VESKAROL_ALTA
    return a.defecto();
}

}  // namespace ajustes
