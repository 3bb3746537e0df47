/*
 * Keeps row 0 of Potreros as the root of the paddock tree and builds and reads the text keys of
 * tree items. AsegurarPotreroTodos either writes the root at once or, where the farm cannot be
 * written yet, reports whether the root is already right and hands the write over for later. The
 * key functions come in pairs, so a change to a format has to be made in both the writer and the
 * reader.
 */
#include "paddocks/basPotreros.h"

#include "core/AtraparErrores.h"
#include "core/EscritorTabla.h"
#include "core/FarmHandles.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"

namespace basPotreros {

qint32 g_IDPotrero = 0;

namespace {
constexpr int kTablaListaPotrero = 81;
const QString kPotreros = QStringLiteral("Potreros");
}  // namespace

namespace {

void escribirRaiz(db::Connection& c, bool activarRaiz)
{
    // Each statement is a step of its own under the central handler: retry
    // runs it again, go on passes to the next, leave keeps what went through.
    db::Transaction t(c.shared_from_this());
    // Once an answer is to leave, this makes every later step a no-op; the code still runs down to
    // the commit.
    bool salir = false;
    const auto paso = [&](int numero, auto&& accion) {
        if (!salir)
            salir = !AtraparErrores(QStringLiteral("AsegurarPotreroTodos"), QStringLiteral("basPotreros"), accion, numero)
                         .siguio();
    };
    bool hayRaiz = false;
    paso(1, [&] { hayRaiz = !c.scalar(QStringLiteral("SELECT 1 FROM Potreros WHERE IDPotrero = 0")).isNull(); });
    if (hayRaiz) {
        paso(2, [&] {
            // The root has no parent, and that is stored as NULL, not as 0, which would make it
            // its own child.
            EscritorTabla::Valores v{{QStringLiteral("IDPotreroPadre"), QVariant()}};
            if (activarRaiz)
                v.emplace_back(QStringLiteral("Activo"), -1);
            EscritorTabla::Actualizar(c, kPotreros, v, QStringLiteral("IDPotrero = 0"), {});
        });
    } else if (!salir) {
        // Runs before row 0 is inserted: the condition takes in every row, so afterwards it would
        // hang the root under itself.
        paso(3, [&] {
            EscritorTabla::Actualizar(c, kPotreros,
                                      {{QStringLiteral("IDPotreroPadre"), 0}, {QStringLiteral("TipoInstalacion"), 1}},
                                      QStringLiteral("1 = 1"), {});
        });
        // Removes rows that already carry the root's name, so that the one inserted next is the
        // only one.
        paso(4, [&] {
            basFunciones::EliminarConRegistro(c.shared_from_this(), kTablaListaPotrero, QStringLiteral("Nombre = ?"),
                                              {kTodosLosPotreros});
        });
        paso(5, [&] {
            EscritorTabla::Insertar(c, kPotreros,
                                    {{QStringLiteral("IDPotrero"), 0},
                                     {QStringLiteral("Nombre"), kTodosLosPotreros},
                                     {QStringLiteral("IDPotreroPadre"), QVariant()}});
        });
    }
    // Reached after a leave as well, which is how the finished steps are kept.
    t.commit();
}

}  // namespace

bool AsegurarPotreroTodos(db::Connection& c, bool activarRaiz)
{
    // The root is stamped on every check; on a farm still being checked the
    // write follows the verdict, and the tree read meanwhile is already right
    // when the root is as it must be. A farm opened for reading is read as
    // it is.
    if (!FarmHandles::escrituraRetenida(c) && !c.isReadOnly()) {
        escribirRaiz(c, activarRaiz);
        return true;
    }
    // Yields 1 when the root has no parent and, if asked for, is active. A missing row 0, or a
    // NULL Activo when activation is asked for, gives a null value, which counts as not right.
    const QVariant raiz = c.scalar(
        QStringLiteral("SELECT IDPotreroPadre IS NULL AND (?1 = 0 OR Activo = -1) FROM Potreros WHERE IDPotrero = 0"),
        {activarRaiz ? 1 : 0});
    // The lambda holds its own shared pointer, so the connection is still alive if the write runs
    // after this call returns.
    FarmHandles::trasVerificar(c, QStringLiteral("AsegurarPotreroTodos"), QStringLiteral("basPotreros"),
                               [conexion = c.shared_from_this(), activarRaiz] { escribirRaiz(*conexion, activarRaiz); });
    return !raiz.isNull() && raiz.toInt() != 0;
}

QString ClavePotrero(qint32 id)
{
    return QStringLiteral("k") + QStringLiteral("%1").arg(id, 3, 10, QLatin1Char('0'));
}

std::optional<qint32> IdDeClavePotrero(const QString& clave)
{
    if (clave.size() < 2 || clave.at(0) != u'k')
        return std::nullopt;
    const QStringView cifras = QStringView(clave).mid(1);
    // toInt alone would also take a sign, as in "k-5". Digits too many for 32 bits pass this loop
    // and are refused by `ok` below.
    for (QChar ch : cifras)
        if (!ch.isDigit())
            return std::nullopt;
    bool ok = false;
    const qint32 n = cifras.toInt(&ok);
    return ok ? std::optional<qint32>(n) : std::nullopt;
}

QString ClaveAnimal(qint32 idAnimal, const QDate& entrada)
{
    // Fixed widths let the reader cut by position: animal 42 gives k0000000042 and then the ten
    // characters of the day.
    return QStringLiteral("k%1").arg(idAnimal, 10, 10, QLatin1Char('0')) + entrada.toString(QStringLiteral("yyyy-MM-dd"));
}

std::optional<ClaveAnimalLeida> LeerClaveAnimal(const QString& clave)
{
    if (clave.size() != 21 || clave.at(0) != u'k')
        return std::nullopt;
    bool ok = false;
    const qint32 id = QStringView(clave).mid(1, 10).toInt(&ok);
    const QDate d = QDate::fromString(clave.mid(11, 10), QStringLiteral("yyyy-MM-dd"));
    if (!ok)
        return std::nullopt;
    // Only the number decides whether the key is accepted; an unreadable day comes back as an
    // invalid QDate, for the caller to test.
    return ClaveAnimalLeida{id, d};
}

}  // namespace basPotreros
