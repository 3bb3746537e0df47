/*
 * Lists the groups a user can pick and adds the animals of the last listing to the chosen ones.
 * The animal numbers are read from Personalizado first, then put in a key table that CGrupoAnimal
 * reads inside the same transaction.
 */
#include "listings/pipeline/GruposListado.h"

#include "core/AtraparErrores.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/KeyTable.h"
#include "records/CGrupoAnimal.h"

using namespace Qt::StringLiterals;

namespace basListados::inline camino {

QList<QPair<qint32, QString>> GruposParaEnviar(db::Connection& c)
{
    QList<QPair<qint32, QString>> r;
    db::Statement st = c.prepare(u"SELECT IDGrupo, Descripcion FROM ListaGrupo WHERE EsGrupoMaquinaOrdeno = 0 "
                                 "ORDER BY Descripcion"_s);
    while (st.next())
        r.append({st.value(0).toInt(), st.value(1).toString()});
    return r;
}

qint64 EnviarAnimalesAGrupo(const std::shared_ptr<db::Connection>& c, const QList<qint32>& grupos)
{
    // Stays -1 unless the step below runs to its end, so 0 means the sending worked but added
    // nothing.
    qint64 agregadas = -1;
    // The engine of user listings owns the sending, whichever window asks.
    AtraparErrores(u"EnviarAnimalesAGrupo"_s, u"CPersonalizado"_s, [&] {
        QList<qint64> animales;
        {
            // DISTINCT after the cast gives one key per animal, however many rows it has in the
            // listing; the block ends this read before the transaction opens.
            db::Statement st = c->prepare(u"SELECT DISTINCT CAST(Animal AS INTEGER) FROM Personalizado "
                                          "WHERE Animal IS NOT NULL"_s);
            while (st.next())
                animales << st.int64(0);
        }
        db::Transaction t(c);
        const QString claves = db::fillKeyTable(*c, u"AnimalesListado"_s, animales);
        const qint64 n = CGrupoAnimal::AgregarAnimales(*c, grupos, claves, Reloj::Hoy());
        t.commit();
        // Set only after the commit, so a commit that throws still returns -1.
        agregadas = n;
    }, 1);
    return agregadas;
}

}  // namespace basListados::camino
