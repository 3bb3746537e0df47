/*
 * Lists the animals born on a day and links a chosen one to its dam's birth of that day. Asignar
 * checks the choice, the birth and its free slots before it writes, and answers every outcome
 * through one helper that sets the message and the result together. The birth and the dam on the
 * animal are then saved in a single transaction, so neither is kept without the other.
 */
#include "records/CAnimal.h"
#include "records/CAsignacionCria.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "records/CParto.h"
#include "core/basFuncionesDatos.h"
#include "records/RegistroComun.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

using namespace registro;

namespace CAsignacionCria {

namespace {
const QString kModulo = QStringLiteral("frmCriasCandidatas");
}

std::vector<Candidata> Candidatas(const QDate& nacimiento)
{
    std::vector<Candidata> lista;
    // The list is the general filler's: a failed read is told under its name
    // and going on opens the dialog with the list empty.
    Atrapar(QStringLiteral("CargarComboGralDBFinca"), QStringLiteral("basFunciones"), [&] {
        // Emptied inside the guarded block, so each run of it starts afresh and rows from a run
        // cut short are not listed twice.
        lista.clear();
        auto st = ConexionFinca()->prepare(
            QStringLiteral("SELECT a.IDAnimal, IFNULL(a.Nombre, '') || ' cría de la ' || "
                           "IFNULL((SELECT m.Nombre FROM Animales m WHERE m.IDAnimal = a.IDMadre), '') "
                           "FROM Animales a WHERE a.Nacimiento >= ? AND a.Nacimiento < ?"));
        st.bindAll({nacimiento, DiaSiguiente(nacimiento)});
        while (st.next())
            lista.push_back({st.value(0).toInt(), st.value(1).toString()});
    });
    // Spanish collation puts accented letters and ñ where a reader expects them, which a plain
    // comparison by character code would not.
    QCollator orden{QLocale(QLocale::Spanish, QLocale::Spain)};
    std::stable_sort(lista.begin(), lista.end(),
                     [&](const Candidata& a, const Candidata& b) { return orden.compare(a.Texto, b.Texto) < 0; });
    return lista;
}

bool Asignar(qint32 idMadre, const QDate& nacimiento, qint32 idCria, QString* mensaje)
{
    // The message pointer may be null; the result is still returned.
    auto responder = [&](const char* m, bool ok) {
        if (mensaje)
            *mensaje = QString::fromUtf8(m);
        return ok;
    };
    if (idCria <= 0)
        return responder(kSinCria, false);
    std::shared_ptr<db::Connection> c;
    if (!Atrapar(QStringLiteral("cmdAceptar_Click"), kModulo, [&] { c = basFunciones::ConexionFinca(); }))
        return responder(kError, false);
    // The look-ups, the birth and the dam all on the one farm connection.
    CParto parto(*c);
    // A failed read is an error, never "no such birth".
    if (!parto.ObtenerPartoPorFecha(idMadre, TextoFecha(nacimiento)))
        return responder(kError, false);
    // A read can succeed without finding a birth, so the dam and the birth number are checked
    // before the object is used.
    if (parto.IDAnimal != idMadre || parto.NumParto() == 0)
        return responder(kSinParto, false);
    int libre = -1;
    // The loop goes on after finding a free slot, because the animal may sit in a later one. With
    // slots 10, 0, 25 and animal 25, it answers success without writing.
    for (int i = 0; i < 5; ++i) {
        if (parto.IDCria[i] == idCria)
            return responder(kExito, true);  // already this birth's offspring
        if (libre < 0 && parto.IDCria[i] <= 0)
            libre = i;
    }
    if (libre < 0)
        return responder(kSinCupo, false);
    // Read before the slot is filled, so a failure here leaves the birth untouched.
    QVariant sexo;
    bool ok = Atrapar(QStringLiteral("cmdAceptar_Click"), kModulo, [&] {
        sexo = c->scalar(QStringLiteral("SELECT Sexo FROM Animales WHERE IDAnimal = ?"), {idCria});
    });
    if (!ok)
        return responder(kError, false);
    parto.IDCria[libre] = idCria;
    parto.SexoCria[libre] = sexo.toBool();
    ok = Atrapar(QStringLiteral("cmdAceptar_Click"), kModulo, [&] {
        db::Transaction t(c);
        // Guardar reports refusal by its result; throwing turns that into a failure of the whole
        // block, so the commit is not reached.
        if (!parto.Guardar())
            throw db::Error(db::err::kEngine, parto.Error.trimmed());
        CAnimal::AsignarMadre(*c, idCria, idMadre);
        t.commit();
    });
    return ok ? responder(kExito, true) : responder(kError, false);
}

}  // namespace CAsignacionCria
