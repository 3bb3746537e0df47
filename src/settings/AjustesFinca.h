#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// Settings the pages of the parameters window write together.
namespace AjustesFinca {

using Lista = QList<std::pair<QString, QString>>;

// Writes every (name, value) in one transaction (a missing row is added),
// then lets the shared settings object see them. A failure goes to the
// handler under `procedimiento` of `modulo` and answers false, nothing
// written.
bool Guardar(const QString& procedimiento, const Lista& ajustes, const QString& modulo = QStringLiteral("frmParametros"));
// Every value; the missing rows are added with the value given. Without
// `procedimiento` a failed addition is thrown (db::Error) to the caller's
// trap.
QStringList LeerOAgregar(const QString& procedimiento, const Lista& ajustesPorDefecto);

}  // namespace AjustesFinca
