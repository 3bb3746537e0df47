/*
 * Builds input files for the import tests, each in a new temporary directory, and returns their
 * paths. A test can write raw bytes, zip parts it chose itself, or let libxlsxwriter make a
 * regular workbook. The XML helpers give the smallest linked set of parts: the root relationship
 * leads to the workbook, whose rId1 leads to the sheet. Tests can replace one part and keep the
 * rest.
 */
#pragma once

// Files for the import tests, made on the spot: workbooks through
// libxlsxwriter, hand-made packages through libzip, texts as bytes.

#include "support/TestEnv.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <xlsxwriter.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <ostream>
#include <utility>
#include <vector>

// Texts and lists of lines readable in a failed expectation.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// GoogleTest finds PrintTo through the argument's namespace, so these overloads stay global like
// the Qt types. A list of a and b prints as [a | b].
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']'; }

namespace importprueba {

inline QString escribir(const QString& nombre, const QByteArray& bytes)
{
    const QString ruta = testenv::newTempDir() + u'/' + nombre;
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    // The QFile is closed as the function returns, so the caller finds all the bytes on disk.
    return ruta;
}

inline QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A zip holding the given parts, as they stand.
inline QString paquete(const QString& nombre, const std::vector<std::pair<const char*, QByteArray>>& partes)
{
    const QString ruta = testenv::newTempDir() + u'/' + nombre;
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(ruta).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    for (const auto& [n, datos] : partes) {
        // The zip reads the bytes at close and frees them then.
        void* copia = std::malloc(size_t(std::max<qsizetype>(datos.size(), 1)));
        // An empty part copies nothing, but the block above still has one byte, since malloc(0)
        // may return null.
        std::memcpy(copia, datos.constData(), size_t(datos.size()));
        // The final 1 hands the block to libzip, which releases it with free; that is why it comes
        // from malloc.
        zip_source_t* s = zip_source_buffer(z, copia, zip_uint64_t(datos.size()), 1);
        // With a repeated part name, the later one replaces the earlier.
        zip_file_add(z, n, s, ZIP_FL_OVERWRITE);
    }
    // The archive is written here, so the path is of use only after this call.
    zip_close(z);
    return ruta;
}

inline QByteArray kTiposContenido()
{
    return "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>";
}
// The target goes into the attribute as it stands, so it must already be valid there. Another
// value points the package at a different part.
inline QByteArray kRelsRaiz(const char* destino = "xl/workbook.xml")
{
    // The QByteArray wrapper is needed: two char pointers cannot be added.
    return QByteArray("<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"") +
           destino + "\"/></Relationships>";
}
// The sheet's r:id must match the Id in kRelsLibro.
inline QByteArray kLibro()
{
    return "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
           "<sheet name=\"Hoja1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
}
// The target is relative to xl/, so the default means xl/worksheets/sheet1.xml.
inline QByteArray kRelsLibro(const char* destino = "worksheets/sheet1.xml")
{
    return QByteArray("<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"") +
           destino + "\"/></Relationships>";
}
// The rows are inserted as raw XML, so a test can also pass malformed ones.
inline QByteArray hoja(const QByteArray& filas)
{
    return "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" +
           filas + "</sheetData></worksheet>";
}
// A minimal package whose only sheet holds `xmlHoja`.
inline QString libroCon(const QByteArray& xmlHoja)
{
    // These part names match the default targets above; change them together.
    return paquete(QStringLiteral("hecho.xlsx"), {{"[Content_Types].xml", kTiposContenido()},
                                                 {"_rels/.rels", kRelsRaiz()},
                                                 {"xl/workbook.xml", kLibro()},
                                                 {"xl/_rels/workbook.xml.rels", kRelsLibro()},
                                                 {"xl/worksheets/sheet1.xml", xmlHoja}});
}

// A workbook written by libxlsxwriter: `llenar` writes its first sheet.
inline QString libroXlsx(const std::function<void(lxw_workbook*, lxw_worksheet*)>& llenar)
{
    const QString ruta = testenv::newTempDir() + QStringLiteral("/libro.xlsx");
    lxw_workbook* wb = workbook_new(QFile::encodeName(ruta).constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Datos");
    llenar(wb, ws);
    // Closing writes the file and frees both wb and ws, so llenar must neither close the workbook
    // nor keep the pointers.
    workbook_close(wb);
    return ruta;
}

}  // namespace importprueba
