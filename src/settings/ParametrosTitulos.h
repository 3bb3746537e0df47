#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

// "Títulos": the header of the generated pages (settings Imagen,
// TextoTitulo, verEncabezados: "0" none, "1" title, "2" image, "3" both),
// and "Ecosistema": the synchronisation reset.
class ParametrosTitulos {
public:
    static const QString kImagenPredeterminada;  // res\logo-vesk-reporte.jpg, in the program folder

    struct Estado {
        QVariant imagen;  // null: no row
        QVariant titulo;  // null: no row
        QString ver;
    };
    static Estado Cargar();
    // The file a stored Imagen names on this machine.
    static QString RutaImagen(const QString& imagen);

    // Each store replaces its setting's row (its tombstone, then a new
    // row); a failure goes to the handler. A blank title is never stored.
    static bool GuardarTitulo(const QString& titulo);
    static bool GuardarImagen(const QString& ruta);
    static bool GuardarEncabezados(bool titulo, bool imagen);
    // Copies the chosen picture into "imagenes" of the program folder,
    // through a temporary name; a different file already there under that
    // name stays intact and the copy takes a free name. The path stored,
    // "" after a failure (reported).
    static QString CopiarLogo(const QString& origen);

    // "Sincronizar desde" and "Borrar", with their questions and messages.
    static bool SincronizarDesde(const QDate& fecha);
    static bool BorrarDatosCentralizacion();
};
