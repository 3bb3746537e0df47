#include "userlistings/calculo/DatosPaso.h"

#include "core/db/Connection.h"

using namespace Qt::StringLiterals;

namespace personalizado::calculo {

// Pedigree and identification: the values the pedigree work table would
// hold, walked in memory from one read of the animals and one of the
// identifications, so the pass never rebuilds that table.

namespace {

// Each ancestor's path, the animal's parent last (P father, M mother).
const char* const kCaminos[12] = {"PP", "MP", "PM", "MM", "PPP", "MPP", "PMP", "MMP", "PPM", "MPM", "PMM", "MMM"};

struct Progenie {
    qint64 padre = 0, madre = 0;
    QString nombre, registro;
};

}  // namespace

QHash<qint32, std::array<Ancestro, 12>> Pedigris(db::Connection& c, const QList<qint64>& animales)
{
    QHash<qint64, Progenie> todos;
    {
        db::Statement st = c.prepare(u"SELECT IDAnimal, IDPadre, IDMadre, Nombre, NumAsoc FROM Animales"_s);
        while (st.next())
            todos.insert(st.int64(0), {st.int64(1), st.int64(2), st.text(3), st.text(4)});
    }
    QHash<qint64, QString> orejeras;
    {
        db::Statement st = c.prepare(u"SELECT IDAnimal, Orejera FROM Identificacion ORDER BY rowid"_s);
        while (st.next())
            if (!orejeras.contains(st.int64(0)))
                orejeras.insert(st.int64(0), st.text(1));
    }
    QHash<qint32, std::array<Ancestro, 12>> r;
    for (const qint64 id : animales) {
        if (r.contains(qint32(id)) || !todos.contains(id))
            continue;
        std::array<Ancestro, 12> fila;
        for (int k = 0; k < 12; ++k) {
            // Up one generation per letter, from the right; a step through
            // an animal the farm does not hold ends the line.
            const QByteArray camino(kCaminos[k]);
            qint64 actual = id;
            bool linea = true;
            for (qsizetype i = camino.size() - 1; i >= 0 && linea; --i) {
                const auto it = todos.constFind(actual);
                if (it == todos.cend()) {
                    linea = false;
                    break;
                }
                actual = camino.at(i) == 'P' ? it->padre : it->madre;
                linea = actual != 0;
            }
            if (!linea)
                continue;
            if (const auto it = todos.constFind(actual); it != todos.cend())
                fila[size_t(k)] = {it->nombre, orejeras.value(actual), it->registro};
        }
        r.insert(qint32(id), fila);
    }
    return r;
}

QHash<qint32, Identificadores> IdentificadoresPorAnimal(db::Connection& c, const QString& claves)
{
    QHash<qint32, Identificadores> r;
    db::Statement st = c.prepare(u"SELECT IDAnimal, Orejera, CertificadoADN, Otra, IdentificacionNacional, Transponder "
                                 "FROM Identificacion WHERE IDAnimal IN (SELECT id FROM %1) ORDER BY rowid"_s.arg(claves));
    while (st.next()) {
        const qint32 id = qint32(st.int64(0));
        if (!r.contains(id))
            r.insert(id, {st.text(1), st.text(2), st.text(3), st.text(4), st.text(5)});
    }
    return r;
}

std::optional<QString> DatosPaso::celdaPedigri(int codigo, qint32 id)
{
    if (!pedigris) {
        Carga carga(*this);
        pedigris = Pedigris(c, animales);
    }
    // A gap in the pedigree is the empty text, never "-".
    const auto it = pedigris->constFind(id);
    if (it == pedigris->cend())
        return QString();
    const Ancestro& a = (*it)[size_t(codigo / 3)];
    switch (codigo % 3) {
    case 0:
        return a.nombre;
    case 1:
        return a.orejera;
    default:
        return a.registro;
    }
}

std::optional<QString> DatosPaso::celdaIdentificacion(int codigo, qint32 id)
{
    if (!identificadores) {
        Carga carga(*this);
        identificadores = IdentificadoresPorAnimal(c, claves());
    }
    const Identificadores i = identificadores->value(id);
    const QString& t = codigo == 0 ? i.orejera
                       : codigo == 1 ? i.certificado
                       : codigo == 2 ? i.otra
                       : codigo == 3 ? i.nacional
                                     : i.transponder;
    return t.trimmed().isEmpty() ? kGuion : t;
}

}  // namespace personalizado::calculo
