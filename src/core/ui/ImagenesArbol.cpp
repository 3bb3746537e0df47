#include "core/ui/ImagenesArbol.h"

#include "core/AppPaths.h"

#include <QDir>
#include <QHash>
#include <QPixmap>
#include <QTreeWidgetItem>

namespace ImagenesArbol {

namespace {

QPixmap Dibujo(const QString& clave)
{
    static QHash<QString, QPixmap> dibujos;
    auto it = dibujos.constFind(clave);
    if (it == dibujos.cend())
        it = dibujos.insert(clave, QPixmap(QDir(AppPaths::shareDir()).filePath(QStringLiteral("res/") + Archivo(clave))));
    return *it;
}

// One icon per pair, so that equal nodes share it: the closed picture for
// Off, the expanded one for On (the view draws an open node in the On state).
QIcon Par(const QString& imagen, const QString& expandida)
{
    static QHash<QString, QIcon> iconos;
    const QString clave = imagen + QLatin1Char('|') + expandida;
    auto it = iconos.constFind(clave);
    if (it != iconos.cend())
        return *it;
    QIcon icono;
    const QPixmap cerrado = Dibujo(imagen);
    if (!cerrado.isNull()) {
        icono.addPixmap(cerrado, QIcon::Normal, QIcon::Off);
        const QPixmap abierto = expandida.isEmpty() ? QPixmap() : Dibujo(expandida);
        icono.addPixmap(abierto.isNull() ? cerrado : abierto, QIcon::Normal, QIcon::On);
    }
    return *iconos.insert(clave, icono);
}

}  // namespace

QString Archivo(const QString& clave)
{
    return clave + QStringLiteral(".png");
}

QIcon Imagen(const QString& clave)
{
    return Par(clave, QString());
}

void Poner(QTreeWidgetItem* nodo, const QString& imagen, const QString& expandida)
{
    nodo->setData(0, kRolImagen, imagen);
    nodo->setData(0, kRolImagenExpandida, expandida);
    nodo->setIcon(0, Par(imagen, expandida));
}

QString ImagenDe(const QTreeWidgetItem* nodo)
{
    return nodo->data(0, kRolImagen).toString();
}

}  // namespace ImagenesArbol
