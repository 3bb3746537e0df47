/*
 * Rebuilds, loads and saves the flat pedigree table ANTEPASADOS. The rebuild writes each animal
 * with its parents, then fills the older generations by copying the parent columns of rows already
 * in the table, so the order of kAncestros decides whether the result is complete. Columnas gives
 * the one column order that both the SELECT in Init and the parameters in Guardar follow. Values
 * live in a hash keyed by lower-case column name, which the constructor fills before it runs the
 * rebuild.
 */
#include "records/CAntepasado.h"

#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "records/RegistroComun.h"

using namespace registro;

namespace {

const QString kModulo = QStringLiteral("CANTEPASADOS");

// One copying step of the rebuild. PMP, for example, goes to the row of the animal in IDMadrePadre
// and copies that row's sire columns into the PMP columns.
struct Ancestro {
    const char* codigo;      // PP, MP, ...
    const char* idColumna;   // IDPadrePadre, ...
    const char* union_;      // the animal's column the line runs through
    bool padre;              // copy b's sire (true) or dam (false) columns
};

// Order matters: grandparents first, then great-grandparents through them.
const Ancestro kAncestros[] = {
    {"PP", "IDPadrePadre", "IDPadre", true},          {"MP", "IDMadrePadre", "IDPadre", false},
    {"PM", "IDPadreMadre", "IDMadre", true},          {"MM", "IDMadreMadre", "IDMadre", false},
    {"PPP", "IDPadrePadrePadre", "IDPadrePadre", true}, {"MPP", "IDMadrePadrePadre", "IDPadrePadre", false},
    {"PMP", "IDPadreMadrePadre", "IDMadrePadre", true}, {"MMP", "IDMadreMadrePadre", "IDMadrePadre", false},
    {"PPM", "IDPadrePadreMadre", "IDPadreMadre", true}, {"MPM", "IDMadrePadreMadre", "IDPadreMadre", false},
    {"PMM", "IDPadreMadreMadre", "IDMadreMadre", true}, {"MMM", "IDMadreMadreMadre", "IDMadreMadre", false},
};

// Decides whether a column is held as a number or as text. The match is case-sensitive, and
// NumAsoc must match whole: NumAsocPadre and the other ancestors' association numbers are held as
// text.
bool esNumero(const QString& c)
{
    return c == QLatin1String("Id") || c.startsWith(QLatin1String("ID")) || c == QLatin1String("NumAsoc");
}

}  // namespace

const QStringList& CAntepasado::Columnas()
{
    // Built once, on first use: 6 columns for the animal, 5 for each of 2 parents and 5 for each
    // of 12 further ancestors, 6 + 10 + 60 = 76. The names go straight into SQL, so they must
    // match the table's columns.
    static const QStringList columnas = [] {
        QStringList c{QStringLiteral("Id"), QStringLiteral("IDAnimal"), QStringLiteral("Nombre"), QStringLiteral("NumAsoc"),
                      QStringLiteral("NombreFamiliar"), QStringLiteral("Siniiga")};
        for (const char* p : {"Padre", "Madre"}) {
            const QString s = QString::fromLatin1(p);
            c << QStringLiteral("ID") + s << QStringLiteral("Nombre") + s << QStringLiteral("NumAsoc") + s
              << QStringLiteral("NombreFamiliar") + s << QStringLiteral("Siniiga") + s;
        }
        for (const Ancestro& a : kAncestros) {
            const QString s = QString::fromLatin1(a.codigo);
            c << QString::fromLatin1(a.idColumna) << QStringLiteral("Nombre") + s << QStringLiteral("NumAsoc") + s
              << QStringLiteral("NombreFamiliar") + s << QStringLiteral("Siniiga") + s;
        }
        return c;
    }();
    return columnas;
}

CAntepasado::CAntepasado()
{
    // Gives every column an entry before anything else runs; setValor relies on this to tell a
    // known column from an unknown one.
    for (const QString& c : Columnas())
        m_valores.insert(c.toLower(), esNumero(c) ? QVariant(0) : QVariant(QString()));
    ReconstruirAntepasados();
}

void CAntepasado::setValor(const QString& columna, const QVariant& v)
{
    // A name that is not a column is ignored without notice, so the hash never gains keys that
    // Guardar would not write.
    const QString k = columna.toLower();
    if (m_valores.contains(k))
        m_valores[k] = v;
}

bool CAntepasado::ReconstruirAntepasados()
{
    return Atrapar(QStringLiteral("ReconstruirAntepasados"), kModulo, [] {
        auto c = ConexionFinca();
        db::Transaction t(c);
        // Emptying and refilling share one transaction, so a failure at any later step brings the
        // old rows back.
        c->execute(QStringLiteral("DELETE FROM ANTEPASADOS"));
        // Id: 1 for the highest animal number, counting down; ranked once
        // instead of counting for every row.
        c->execute(QStringLiteral("DROP TABLE IF EXISTS temp.RangoAntepasados"));
        // Rango counts up from 1 in the order of insertion, and the rows go in by descending
        // animal number. Animals 3, 7 and 9 get ranks 3, 2 and 1.
        c->execute(QStringLiteral("CREATE TEMP TABLE RangoAntepasados (Rango INTEGER PRIMARY KEY AUTOINCREMENT, "
                                  "IDAnimal INTEGER UNIQUE)"));
        c->execute(QStringLiteral("INSERT INTO temp.RangoAntepasados (IDAnimal) SELECT IDAnimal FROM Animales "
                                  "ORDER BY IDAnimal DESC"));
        // The left joins keep animals whose parents or identification row are missing, with those
        // columns NULL. The join to the ranking drops nobody, since it was filled from the same
        // Animales table.
        c->execute(QStringLiteral(
            "INSERT INTO ANTEPASADOS (Id, IDAnimal, Nombre, NumAsoc, NombreFamiliar, Siniiga, IDPadre, NombrePadre, "
            "NumAsocPadre, NombreFamiliarPadre, SiniigaPadre, IDMadre, NombreMadre, NumAsocMadre, NombreFamiliarMadre, "
            "SiniigaMadre) "
            "SELECT r.Rango, a.IDAnimal, a.Nombre, a.NumAsoc, ia.Orejera, ia.IdentificacionNacional, a.IDPadre, p.Nombre, "
            "p.NumAsoc, ip.Orejera, ip.IdentificacionNacional, a.IDMadre, m.Nombre, m.NumAsoc, im.Orejera, "
            "im.IdentificacionNacional FROM Animales a "
            "JOIN temp.RangoAntepasados r ON r.IDAnimal = a.IDAnimal "
            "LEFT JOIN Identificacion ia ON ia.IDAnimal = a.IDAnimal "
            "LEFT JOIN Animales p ON p.IDAnimal = a.IDPadre "
            "LEFT JOIN Identificacion ip ON ip.IDAnimal = p.IDAnimal "
            "LEFT JOIN Animales m ON m.IDAnimal = a.IDMadre "
            "LEFT JOIN Identificacion im ON im.IDAnimal = m.IDAnimal"));
        c->execute(QStringLiteral("DROP TABLE temp.RangoAntepasados"));
        // One UPDATE per ancestor. PPP is found through IDPadrePadre, which the PP step fills, so
        // moving a great-grandparent ahead of its grandparent would leave it empty.
        for (const Ancestro& an : kAncestros) {
            const QString s = QString::fromLatin1(an.codigo);
            const QString origen = an.padre ? QStringLiteral("Padre") : QStringLiteral("Madre");
            const QString destinos[] = {QString::fromLatin1(an.idColumna), QStringLiteral("Nombre") + s,
                                        QStringLiteral("NumAsoc") + s, QStringLiteral("NombreFamiliar") + s,
                                        QStringLiteral("Siniiga") + s};
            // The sources are always the parent columns, which none of these updates write. The
            // order in which rows are updated within a step therefore does not matter.
            const QString fuentes[] = {QStringLiteral("ID") + origen, QStringLiteral("Nombre") + origen,
                                       QStringLiteral("NumAsoc") + origen, QStringLiteral("NombreFamiliar") + origen,
                                       QStringLiteral("Siniiga") + origen};
            QStringList sets;
            for (int i = 0; i < 5; ++i)
                sets << QStringLiteral("%1 = (SELECT b.%2 FROM ANTEPASADOS b WHERE b.IDAnimal = ANTEPASADOS.%3 LIMIT 1)")
                            .arg(destinos[i], fuentes[i], QString::fromLatin1(an.union_));
            // Rows whose linking ancestor is 0, NULL or not in the table are skipped. Without the
            // EXISTS test, the subselects would find nothing and write NULL over what the insert
            // left there.
            c->execute(QStringLiteral("UPDATE ANTEPASADOS SET %1 WHERE %2 <> 0 AND EXISTS (SELECT 1 FROM ANTEPASADOS b "
                                      "WHERE b.IDAnimal = ANTEPASADOS.%2)")
                           .arg(sets.join(QStringLiteral(", ")), QString::fromLatin1(an.union_)));
        }
        t.commit();
    });
}

bool CAntepasado::Init(qint32 idAnimal)
{
    // Set before the read, so an animal without a row still leaves its number here. The other
    // columns then keep their earlier values.
    m_valores[QStringLiteral("idanimal")] = idAnimal;
    const QStringList& columnas = Columnas();
    return Lectura().Fila(QStringLiteral("Init"), kModulo,
                          QStringLiteral("SELECT %1 FROM ANTEPASADOS WHERE IDAnimal = ? LIMIT 1").arg(columnas.join(u',')),
                          {idAnimal}, [&](const db::Statement& st) {
                              // The index serves both as the position in the SELECT and as the
                              // place in Columnas, because the query was built by joining that
                              // same list.
                              for (int i = 0; i < columnas.size(); ++i) {
                                  const QString k = columnas[i].toLower();
                                  if (esNumero(columnas[i])) {
                                      qint32 v = m_valores.value(k).toInt();
                                      Cargar(st, i, v);
                                      m_valores[k] = v;
                                  } else {
                                      QString v = m_valores.value(k).toString();
                                      Cargar(st, i, v);
                                      m_valores[k] = v;
                                  }
                              }
                          });
}

bool CAntepasado::Guardar()
{
    return Atrapar(QStringLiteral("Guardar"), kModulo, [&] {
        auto c = ConexionFinca();
        db::Transaction t(c);
        QVariantList v;
        // Values are gathered in the order of Columnas, which the INSERT's column list and the
        // UPDATE's SET list both repeat.
        for (const QString& col : Columnas())
            v << m_valores.value(col.toLower());
        // The row is looked up by Id, the rank given by the last rebuild, and not by animal
        // number. An object whose Id matches no row is inserted as a new one.
        if (c->scalar(QStringLiteral("SELECT 1 FROM ANTEPASADOS WHERE Id = ?"), {id()}).isNull()) {
            QStringList marcas;
            for (int i = 0; i < Columnas().size(); ++i)
                marcas << QStringLiteral("?");
            c->execute(QStringLiteral("INSERT INTO ANTEPASADOS (%1) VALUES (%2)").arg(Columnas().join(u','), marcas.join(u',')), v);
        } else {
            QStringList sets;
            for (const QString& col : Columnas())
                sets << col + QStringLiteral(" = ?");
            // The 77th value, for the WHERE clause, after the 76 that fill the SET list.
            v << id();
            c->execute(QStringLiteral("UPDATE ANTEPASADOS SET %1 WHERE Id = ?").arg(sets.join(QStringLiteral(", "))), v);
        }
        t.commit();
    });
}
