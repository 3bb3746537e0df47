// The settings catalogue against a fresh template farm and a fresh program
// folder: every setting reads its declared default through the accessor the
// program uses, and every setting either place holds is declared.

#include "support/FincaPrueba.h"

#include "core/AppPaths.h"
#include "core/CParametrosVarios.h"
#include "core/CatalogoAjustes.h"
#include "core/basDatos.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"

#include <QSettings>

#include <functional>
#include <map>
#include <optional>

using fincaprueba::FincaAbierta;

namespace {

using ajustes::Ajuste;
using ajustes::Forma;
namespace f = ajustes::finca;

// Flattens a value to text so that what an accessor returns and what the catalogue declares can be
// compared and printed whatever type each has. Both sides go through here, so an integer 5 and a
// double 5.0 both become "5" and count as equal.
QString comoTexto(const QVariant& v)
{
    // No value gets its own word, so a setting that reads as nothing differs from one that reads
    // as empty text.
    if (!v.isValid())
        return QStringLiteral("(nada)");
    // Booleans get words too, so a reader that returns true does not match a numeric default of 1.
    // Readers must return the kind that esperado gives for the setting's form.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("sí") : QStringLiteral("no");
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    return v.toString();
}

// The declared default in the accessor's own type.
QVariant esperado(const Ajuste& a)
{
    const QString d = a.defecto();
    switch (a.forma) {
    case Forma::Texto: return d;
    case Forma::Numero: return d.isEmpty() ? QVariant() : QVariant(d.toDouble());
    case Forma::Entero: return d.isEmpty() ? QVariant() : QVariant(d.toLongLong());
    // The three yes/no forms differ in the stored word for yes: SI, 1 or true. The match is exact
    // and case-sensitive, so whatever else is declared, an empty default included, means no.
    case Forma::SiNo: return d == u"SI";
    case Forma::UnoCero: return d == u"1";
    case Forma::Booleano: return d == u"true";
    case Forma::Fecha: return d.isEmpty() ? QVariant() : QVariant(QDate::fromString(d, Qt::ISODate));
    }
    return {};
}

// Bridges the optional accessors to QVariant: an empty optional becomes an invalid value and shows
// as (nada), while an optional holding 0 stays a valid 0. The two must not be confused, since a
// declared 0 and no default are different answers.
template <class T>
QVariant de(const std::optional<T>& v)
{
    return v ? QVariant::fromValue(*v) : QVariant();
}

using Lector = std::function<QVariant(db::Connection&)>;

// Each farm setting through the accessor the program reads it with; the
// settings the pages edit by name read through the catalogue entry.
const std::map<const Ajuste*, Lector>& LectoresFinca()
{
    using P = CParametrosVarios;
    static const std::map<const Ajuste*, Lector> m = {
        {&f::DiasGestacion, [](db::Connection& c) { return de(P::DiasGestacion(c)); }},
        {&f::MargenPesoAjustado, [](db::Connection& c) { return de(P::MargenPesoAjustado(c)); }},
        {&f::PesoNacimientoMachos, [](db::Connection& c) { return de(P::PesoNacimientoMachos(c)); }},
        {&f::PesoNacimientoHembras, [](db::Connection& c) { return de(P::PesoNacimientoHembras(c)); }},
        {&f::DiasPrimerPeso, [](db::Connection& c) { return de(P::DiasPrimerPeso(c)); }},
        {&f::PDefectoMachos, [](db::Connection& c) { return de(P::PDefectoMachos(c)); }},
        {&f::PDefectoHembras, [](db::Connection& c) { return de(P::PDefectoHembras(c)); }},
        {&f::EdadAjustePeso, [](db::Connection& c) { return de(P::EdadAjustePeso(c)); }},
        {&f::EdadAptaNovillas, [](db::Connection& c) { return de(P::EdadAptaNovillas(c)); }},
        {&f::CostoProdLitro, [](db::Connection& c) { return de(P::CostoProdLitro(c)); }},
        {&f::PrecioVentaLitro, [](db::Connection& c) { return de(P::PrecioVentaLitro(c)); }},
        {&f::CostoProdKgCarne, [](db::Connection& c) { return de(P::CostoProdKgCarne(c)); }},
        {&f::PrecioVentaKgCarne, [](db::Connection& c) { return de(P::PrecioVentaKgCarne(c)); }},
        {&f::RegistrarReabsorcionAutomatico, [](db::Connection& c) { return QVariant(P::RegistrarReabsorcionAutomatico(c)); }},
        {&f::RegistrarAbortoAutomatico, [](db::Connection& c) { return QVariant(P::RegistrarAbortoAutomatico(c)); }},
        {&f::TipoIdentificacion, [](db::Connection& c) { return de(P::TipoIdentificacion(c)); }},
        {&f::IdentificacionAlterna, [](db::Connection& c) { return de(P::IdentificacionAlterna(c)); }},
        {&f::PonerPrefijos, [](db::Connection& c) { return QVariant(P::PonerPrefijos(c)); }},
        {&f::GrabarMovimientosKardex, [](db::Connection& c) { return QVariant(P::GrabarMovimientosKardex(c)); }},
        {&f::UsuarioKardex, [](db::Connection& c) { return QVariant(P::UsuarioKardex(c)); }},
        {&f::SemenEnKardex, [](db::Connection& c) { return QVariant(P::SemenEnKardex(c)); }},
        {&f::EmbrionesEnKardex, [](db::Connection& c) { return QVariant(P::EmbrionesEnKardex(c)); }},
        {&f::ServidorCorreoInsumo, [](db::Connection& c) { return QVariant(P::ServidorCorreoInsumo(c)); }},
        {&f::UsuarioCorreoInsumo, [](db::Connection& c) { return QVariant(P::UsuarioCorreoInsumo(c)); }},
        {&f::PasswordCorreoInsumo, [](db::Connection& c) { return QVariant(P::PasswordCorreoInsumo(c)); }},
        {&f::DiasCorreoLimiteInsumo, [](db::Connection& c) { return QVariant(qint64(P::DiasCorreoLimiteInsumo(c))); }},
        {&f::Valorizacion, [](db::Connection& c) { return QVariant(P::Valorizacion(c)); }},
        {&f::EdadDeSalvamento, [](db::Connection& c) { return de(P::Numero(c, f::EdadDeSalvamento)); }},
        {&f::ValorDeSalvamento, [](db::Connection& c) { return de(P::Numero(c, f::ValorDeSalvamento)); }},
        {&f::PeriodoCostoPromedio,
         [](db::Connection&) { return QVariant(P::Instancia().PeriodoCostoPromedio().toLongLong()); }},
        {&f::PasswordContabilidad, [](db::Connection&) { return QVariant(P::Instancia().PasswordContabilidad()); }},
        {&f::PasswordEconomia, [](db::Connection&) { return QVariant(P::Instancia().PasswordEconomia()); }},
        {&f::Imagen, [](db::Connection& c) { return QVariant(P::Imagen(c)); }},
        {&f::TextoTitulo, [](db::Connection& c) { return QVariant(P::TextoTitulo(c)); }},
        {&f::VerEncabezados, [](db::Connection& c) { return QVariant(P::VerEncabezados(c).toLongLong()); }},
        {&f::FilasPorListado, [](db::Connection& c) { return QVariant(qint64(P::FilasPorListado(c))); }},
        {&f::TiempoEsperaSensor, [](db::Connection& c) { return QVariant(qint64(P::TiempoEsperaSensor(c))); }},
        {&f::PuertoSensor, [](db::Connection& c) { return P::PuertoSensor(c).isEmpty() ? QVariant() : QVariant(P::PuertoSensor(c)); }},
        {&f::PuertoBascula, [](db::Connection& c) { return P::PuertoBascula(c).isEmpty() ? QVariant() : QVariant(P::PuertoBascula(c)); }},
        {&f::VelocidadSensor, [](db::Connection&) { return QVariant(qint64(basDatos::LeerVelocidadSensor())); }},
        {&f::VelocidadBascula, [](db::Connection&) { return QVariant(qint64(basDatos::LeerVelocidadBascula())); }},
        {&f::MapaAlIniciarPrograma, [](db::Connection& c) { return QVariant(qint64(P::MapaAlIniciarPrograma(c) ? 1 : 0)); }},
        {&f::ZoomPotrero, [](db::Connection&) { return QVariant(double(basFunciones::ObtenerZoomPotrero())); }},
        {&f::EdadDestete, [](db::Connection& c) { return de(P::Numero(c, f::EdadDestete)); }},
        {&f::CorreoPrincipalIlvo, [](db::Connection& c) { return QVariant(P::Texto(c, f::CorreoPrincipalIlvo)); }},
        {&f::CorreoSecundarioIlvo, [](db::Connection& c) { return QVariant(P::Texto(c, f::CorreoSecundarioIlvo)); }},
        {&f::ConstruccionBase, [](db::Connection& c) { return QVariant(P::ConstruccionBase(c)); }},
        {&f::FechaUltimaCopiaExterna, [](db::Connection& c) { return de(P::FechaUltimaCopiaExterna(c)); }},
        {&f::URLMultifinca, [](db::Connection& c) { return QVariant(P::URLMultifinca(c)); }},
    };
    return m;
}

// The other stores' accessors are the catalogue's own, by the entry's form.
QVariant leerPrograma(const Ajuste& a)
{
    // A pattern needs a part to form its key. Any part does here, as long as nothing is saved
    // under it, because the reading must then fall back on the declared default.
    const QString parte = QStringLiteral("prueba");
    // Forms that esperado turns into something other than plain text need their own case. A SiNo
    // setting read by the default branch would come back as SI and be compared with sí.
    switch (a.forma) {
    case Forma::Booleano: return ajustes::Booleano(a);
    case Forma::Entero: return qint64(ajustes::Entero(a));
    default: return a.patron() ? ajustes::Texto(a, parte) : ajustes::Texto(a);
    }
}

// Walks the whole catalogue and sends each entry down one of three paths: the farm's readers, the
// installed defaults for entries that declare none, or the program's own accessors. Mismatches are
// gathered and reported together at the end, so one run names every setting that is off.
TEST(CatalogoAjustes, CadaAjusteLeeSuValorPorDefectoEnUnaFincaYUnaCarpetaNuevas)
{
    FincaAbierta finca;
    auto c = finca.conexion();
    QStringList distintos;
    for (const Ajuste* a : ajustes::Todos()) {
        const QString clave = a->seccion().isEmpty() ? QString::fromLatin1(a->clave)
                                                     : a->seccion() + u'|' + QString::fromLatin1(a->clave);
        if (a->almacen == ajustes::Almacen::Finca) {
            const auto it = LectoresFinca().find(a);
            // A farm entry with no reader counts as a failure, so adding a farm setting to the
            // catalogue means adding its line to LectoresFinca too.
            if (it == LectoresFinca().end()) {
                distintos << clave + QStringLiteral(": sin lector en la prueba");
                continue;
            }
            const QString leido = comoTexto(it->second(*c));
            // A reading of 5 against a default of 6 adds the line "key: 5, declarado 6".
            if (leido != comoTexto(esperado(*a)))
                distintos << QStringLiteral("%1: %2, declarado %3").arg(clave, leido, comoTexto(esperado(*a)));
        } else if (!a->porDefecto) {
            // Only the installed defaults hold it: a fresh folder reads it from there.
            if (ajustes::Texto(*a).isEmpty())
                distintos << clave + QStringLiteral(": la carpeta nueva no lo tiene");
        } else {
            const QString leido = comoTexto(leerPrograma(*a));
            if (leido != comoTexto(esperado(*a)))
                distintos << QStringLiteral("%1: %2, declarado %3").arg(clave, leido, comoTexto(esperado(*a)));
        }
    }
    EXPECT_TRUE(distintos.isEmpty()) << distintos.join(u'\n').toStdString();
}

// What a new farm or a new program folder holds is all declared.
TEST(CatalogoAjustes, LaPlantillaYLosValoresInstaladosSoloTienenAjustesDelCatalogo)
{
    // Bare keys without section or store: a name found in the farm passes even if the entry that
    // declares it belongs to the program, and the other way round.
    QStringList declarados;
    for (const Ajuste* a : ajustes::Todos())
        declarados << QString::fromLatin1(a->clave);
    auto c = fincaprueba::abrir(fincaprueba::copiarPlantilla());
    db::Statement st = c->prepare(QStringLiteral("SELECT Nombre FROM ParametrosVarios"));
    QStringList sobran;
    // Counted because an empty table would leave sobran empty and let the test pass without
    // checking a thing.
    int filas = 0;
    while (st.next()) {
        ++filas;
        if (!declarados.contains(st.text(0)))
            sobran << st.text(0);
    }
    EXPECT_GT(filas, 0);
    QSettings instalados(AppPaths::defaultsFile(), QSettings::IniFormat);
    // QSettings returns the keys of a named section as section/key, and that full text is what has
    // to be among the declared keys. Keys under General come without a prefix.
    const QStringList claves = instalados.allKeys();
    // A missing file gives no keys and no error, so this catches a wrong path.
    EXPECT_FALSE(claves.isEmpty());
    for (const QString& k : claves)
        if (!declarados.contains(k))
            sobran << k;
    EXPECT_TRUE(sobran.isEmpty()) << sobran.join(u'\n').toStdString();
}

// A pattern's key is its fixed part with the part given; the program's
// values of two parts stay apart.
TEST(CatalogoAjustes, UnPatronGuardaCadaParteAparte)
{
    const Ajuste& ventana = ajustes::registro::PosicionVentana;
    ASSERT_TRUE(ventana.patron());
    EXPECT_EQ(ajustes::registro::RutaPuerto.nombre(QStringLiteral("3")), "COM3");
    ASSERT_TRUE(ajustes::Guardar(ventana, QStringLiteral("frmUno"), QStringLiteral("1,2,3,4")));
    ASSERT_TRUE(ajustes::Guardar(ventana, QStringLiteral("frmDos"), QStringLiteral("Maximized")));
    EXPECT_EQ(ajustes::Texto(ventana, QStringLiteral("frmUno")), "1,2,3,4");
    EXPECT_EQ(ajustes::Texto(ventana, QStringLiteral("frmDos")), "Maximized");
    // A part that was never saved must not pick up the value of another one.
    EXPECT_EQ(ajustes::Texto(ventana, QStringLiteral("frmTres")), "");
    ASSERT_TRUE(ajustes::Quitar(ventana, QStringLiteral("frmUno")));
    // Checked with Valor, whose invalid result means that nothing is stored. Texto returns a
    // string either way and could not tell a removed value from an empty one.
    EXPECT_FALSE(ajustes::Valor(ventana, QStringLiteral("frmUno")).isValid());
    // A number that is not one reads as the default.
    ASSERT_TRUE(ajustes::Guardar(ajustes::programa::MultifincaSegundosSilencio, QStringLiteral("mucho")));
    // 1200 is the declared default. Saving the text succeeded, so the fallback happens on reading
    // and not on saving.
    EXPECT_EQ(ajustes::Entero(ajustes::programa::MultifincaSegundosSilencio), 1200);
    ASSERT_TRUE(ajustes::Guardar(ajustes::programa::MultifincaSegundosSilencio, 15));
    EXPECT_EQ(ajustes::Entero(ajustes::programa::MultifincaSegundosSilencio), 15);
}

}  // namespace
