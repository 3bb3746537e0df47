#pragma once

// The text of a workbook's shared strings and first sheet, for walks that
// look for names written into a workbook (link libzip).

#include <QByteArray>
#include <QFile>
#include <QString>

#include <zip.h>

namespace testenv {

inline QString TextoDeLibro(const QString& ruta)
{
    int e = 0;
    zip_t* z = zip_open(QFile::encodeName(ruta).constData(), ZIP_RDONLY, &e);
    if (!z)
        return {};
    QString texto;
    for (const char* nombre : {"xl/sharedStrings.xml", "xl/worksheets/sheet1.xml"}) {
        zip_stat_t st;
        if (zip_stat(z, nombre, 0, &st) != 0)
            continue;
        QByteArray b(qsizetype(st.size), '\0');
        if (zip_file_t* f = zip_fopen(z, nombre, 0)) {
            zip_fread(f, b.data(), st.size);
            zip_fclose(f);
        }
        texto += QString::fromUtf8(b);
    }
    zip_close(z);
    return texto;
}

}  // namespace testenv
