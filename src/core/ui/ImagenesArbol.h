#pragma once

#include <QIcon>
#include <QString>
#include <Qt>

class QTreeWidgetItem;

// The main window's image list for tree views: images named by key, read
// once from the share folder's "res" (a key with no file has no picture).
// A node carries its image and its expanded image; the view shows the
// expanded one while the node is open.
namespace ImagenesArbol {

inline const QString kVerdeCerrado = QStringLiteral("VerdeCerrado");
inline const QString kVerdeAbierto = QStringLiteral("VerdeAbierto");
inline const QString kGrisCerrado = QStringLiteral("GrisCerrado");

// Where a node keeps its image keys, for the code that reads them back.
constexpr int kRolImagen = Qt::UserRole + 20;
constexpr int kRolImagenExpandida = Qt::UserRole + 21;

// The file behind a key: "<key>.png".
QString Archivo(const QString& clave);

// The picture of a key; the same cached icon on every call.
QIcon Imagen(const QString& clave);

// Sets the node's image and expanded image ("" for none: the image stays
// while it is open).
void Poner(QTreeWidgetItem* nodo, const QString& imagen, const QString& expandida = QString());

// The node's image key, "" when it has none.
QString ImagenDe(const QTreeWidgetItem* nodo);

}  // namespace ImagenesArbol
