/*
 * Prepares the place tables of a farm file and serves them as sorted lists. PrepararDatosGranja
 * creates and fills what is absent, in numbered steps that the caller's trap can stop. The list
 * functions query one table each and order the result with the same Spanish collation, and the
 * Crear functions insert a row and return its number. ValidarPosicion and CodigoPais work on typed
 * text alone and touch no table.
 */
#include "paddocks/LugaresGranja.h"

#include "core/basFunciones.h"
#include "core/CDatosFinca.h"
#include "core/EscritorTabla.h"
#include "core/LectorNumero.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace LugaresGranja {

namespace {

// The query must give the number in column 0 and the name in column 1. The name fills both texts
// of the Lugar, unlike Paises, where the two differ.
std::vector<Lugar> leer(db::Connection& c, const QString& sql, const QVariantList& p = {})
{
    std::vector<Lugar> r;
    db::Statement st = c.prepare(sql);
    st.bindAll(p);
    while (st.next()) {
        const QString nombre = st.value(1).toString();
        r.push_back({st.value(0).toInt(), nombre, nombre});
    }
    return r;
}

void ordenar(std::vector<Lugar>& v)
{
    QCollator orden{QLocale(QLocale::Spanish)};
    orden.setCaseSensitivity(Qt::CaseInsensitive);
    // The Spanish collator places accented names where a reader expects them and ignores case. The
    // sort is stable, so names that compare equal keep the order of the query.
    std::stable_sort(v.begin(), v.end(), [&](const Lugar& a, const Lugar& b) { return orden.compare(a.texto, b.texto) < 0; });
}

// A table, constraint, field or input table the file lacks.
bool faltaObjeto(long numero)
{
    return numero == db::err::kDropMissingTable || numero == db::err::kTableNotFound || numero == db::err::kItemNotFound
           || numero == db::err::kInputTableNotFound;
}

}  // namespace

void PrepararDatosGranja(db::Connection& c, const CorrerPaso& correr)
{
    const CorrerPaso directo = [](int, const std::function<void()>& cuerpo) {
        cuerpo();
        return true;
    };
    // Both operands are const lvalues of the same type, so this binds a reference without copying;
    // directo has to live as long as paso is used.
    const CorrerPaso& paso = correr ? correr : directo;
    // What a file of an older template may lack is not the farmer's to hear of.
    auto sinFaltantes = [&](int n, const std::function<void()>& cuerpo) {
        // The catch sits inside the body given to the trap, so a missing object counts as a step
        // done and the next one runs. Other database errors are thrown on and reach the trap.
        return paso(n, [&] {
            try {
                cuerpo();
            } catch (const db::Error& e) {
                if (!faltaObjeto(e.number))
                    throw;
            }
        });
    };
    // Filled by step 1 and read by step 2, so their order matters.
    qint64 paises = 0;
    if (!paso(1, [&] {
            if (!c.hasTable(QStringLiteral("Paises")))
                c.execute(QStringLiteral("CREATE TABLE Paises (IDPais INTEGER PRIMARY KEY AUTOINCREMENT, "
                                         "Codigo TEXT COLLATE NOCASE_ES, Nombre TEXT COLLATE NOCASE_ES)"));
            paises = c.scalar(QStringLiteral("SELECT COUNT(*) FROM Paises")).toLongLong();
        }))
        return;
    if (!sinFaltantes(2, [&] {
            // The four countries are added only to an empty table; a list the user has already
            // changed is left alone.
            if (paises > 0)
                return;
            // All four rows go in together. A half-filled table would have a count above zero and
            // would not be completed on a later run.
            db::Transaction t(c.shared_from_this());
            for (const auto& [codigo, nombre] :
                 {std::pair{"CO", "Colombia"}, {"VE", "Venezuela"}, {"PE", "Perú"}, {"US", "EE.UU."}})
                EscritorTabla::Insertar(c, QStringLiteral("Paises"),
                                        {{QStringLiteral("Codigo"), QString::fromUtf8(codigo)},
                                         {QStringLiteral("Nombre"), QString::fromUtf8(nombre)}});
            t.commit();
        }))
        return;
    if (!sinFaltantes(3, [&] {
            // The number is looked up by code because Paises hands out its own. With no CO row the
            // departments stay as they are, and those that already name a country are not touched.
            const QVariant colombia = c.scalar(QStringLiteral("SELECT IDPais FROM Paises WHERE Codigo = 'CO' LIMIT 1"));
            if (!colombia.isNull())
                c.execute(QStringLiteral("UPDATE Departamentos SET IDPais = ? WHERE IDPais IS NULL OR IDPais = 0"), {colombia});
        }))
        return;
    if (!sinFaltantes(4, [&] { CDatosFinca::AgregarSiFalta(c, QStringLiteral("cboPais")); }))
        return;
    // The last step's answer is not needed, as nothing follows it.
    sinFaltantes(5, [&] {
        for (const char* control : {"txtCodigoWeb", "txtLatitud", "txtLongitud"})
            CDatosFinca::AgregarSiFalta(c, QString::fromLatin1(control));
    });
}

std::vector<Lugar> Paises(db::Connection& c)
{
    std::vector<Lugar> r;
    db::Statement st = c.prepare(QStringLiteral("SELECT IDPais, Codigo, Nombre FROM Paises ORDER BY Codigo"));
    while (st.next()) {
        const QString nombre = st.value(2).toString();
        // Builds a text such as "Perú (PE)" and keeps the bare name beside it.
        r.push_back({st.value(0).toInt(), nombre + QStringLiteral(" (") + st.value(1).toString() + QStringLiteral(")"), nombre});
    }
    ordenar(r);
    return r;
}

std::vector<Lugar> Departamentos(db::Connection& c, std::optional<qint32> pais)
{
    // Without a country every department is returned, including those that have none assigned.
    auto r = pais ? leer(c, QStringLiteral("SELECT IDDepartamento, NombreDepartamento FROM Departamentos WHERE IDPais = ?"), {*pais})
                  : leer(c, QStringLiteral("SELECT IDDepartamento, NombreDepartamento FROM Departamentos"));
    ordenar(r);
    return r;
}

std::vector<Lugar> Municipios(db::Connection& c, qint32 departamento)
{
    auto r = leer(c, QStringLiteral("SELECT IDMunicipio, NombreMunicipio FROM Municipios WHERE IDDepartamento = ?"),
                  {departamento});
    ordenar(r);
    return r;
}

std::vector<Lugar> Explotaciones(db::Connection& c)
{
    auto r = leer(c, QStringLiteral("SELECT IDListaExplotacion, Descripcion FROM ListaExplotacion"));
    ordenar(r);
    return r;
}

QString CodigoPais(const std::optional<QString>& respuesta)
{
    // "colombia" gives "CO" and a single letter stays single. No answer gives a null string, while
    // an empty answer gives an empty one.
    return respuesta ? respuesta->left(2).toUpper() : QString();
}

qint32 CrearPais(db::Connection& c, const QString& nombre, const QString& codigo)
{
    // The table numbers its own rows, so no number is passed, unlike the two functions below.
    return qint32(EscritorTabla::Insertar(c, QStringLiteral("Paises"),
                                          {{QStringLiteral("Codigo"), codigo}, {QStringLiteral("Nombre"), nombre}}));
}

qint32 CrearDepartamento(db::Connection& c, const QString& nombre, qint32 pais)
{
    db::Transaction t(c.shared_from_this());
    // One above the highest in use: after 32 comes 33, and an empty table starts at 1. The number
    // of a deleted last row is therefore given out again.
    const qint32 id = c.scalar(QStringLiteral("SELECT IFNULL(MAX(IDDepartamento), 0) + 1 FROM Departamentos")).toInt();
    EscritorTabla::Insertar(c, QStringLiteral("Departamentos"),
                            {{QStringLiteral("IDDepartamento"), id},
                             {QStringLiteral("NombreDepartamento"), nombre},
                             {QStringLiteral("IDPais"), pais}});
    t.commit();
    return id;
}

qint32 CrearMunicipio(db::Connection& c, const QString& nombre, qint32 departamento, NumeroMunicipio numero)
{
    // Reading the highest number and inserting the row belong to one transaction, since the number
    // is only good while no other row takes it.
    db::Transaction t(c.shared_from_this());
    // EnTabla counts over the whole table, the other choice within the department. With 1100 as
    // the table's highest and 12 as the department's, the new number is 1101 or 13. In the second
    // case a number can repeat between departments and identifies a municipality only together
    // with IDDepartamento.
    const qint32 id =
        (numero == NumeroMunicipio::EnTabla
             ? c.scalar(QStringLiteral("SELECT IFNULL(MAX(IDMunicipio), 0) + 1 FROM Municipios"))
             : c.scalar(QStringLiteral("SELECT IFNULL(MAX(IDMunicipio), 0) + 1 FROM Municipios WHERE IDDepartamento = ?"),
                        {departamento}))
            .toInt();
    EscritorTabla::Insertar(c, QStringLiteral("Municipios"),
                            {{QStringLiteral("IDDepartamento"), departamento},
                             {QStringLiteral("IDMunicipio"), id},
                             {QStringLiteral("NombreMunicipio"), nombre}});
    t.commit();
    return id;
}

QString ValidarPosicion(const QString& latitud, const QString& longitud)
{
    // Blanks alone leave the field empty; a tab or a no-break space is a
    // text that is no number.
    auto mala = [](const QString& texto) {
        if (basFunciones::Trim(texto).isEmpty())
            return false;
        const LectorNumero::Lectura l = LectorNumero::Leer(texto);
        // The reading is tested first, so the range is checked only on a text that was read as a
        // number.
        return !l || l.valor < -180 || l.valor > 180;
    };
    QString lista;
    if (mala(latitud))
        lista += QStringLiteral("\r\nLa latitud debe ser un número decimal mayor a -180 y menor que 180");
    if (mala(longitud))
        lista += QStringLiteral("\r\nLa longitud debe ser un número decimal mayor a -180 y menor que 180");
    // Each entry starts with its own line break, which leaves a blank line under the heading. An
    // empty result means neither field was refused, and both messages appear when both were.
    return lista.isEmpty() ? QString() : QStringLiteral("Hay errores en los siguientes campos:\r\n") + lista;
}

std::shared_ptr<PropietarioFilas> FilasDeLaGranja(bool topografia)
{
    // Each call makes a new owner; code that must share one has to pass the same pointer around.
    return std::make_shared<PropietarioFilas>(topografia ? QStringLiteral("DatosFincaTopografia")
                                                         : QStringLiteral("DatosFincaEquipos"));
}

}  // namespace LugaresGranja
