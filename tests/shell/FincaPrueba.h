#pragma once

#include "core/AppPaths.h"
#include "core/FarmHandles.h"
#include "core/ProgramSettings.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"

#include "support/TestEnv.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

// Real farm files for the shell tests: copies of the template the build makes.
namespace fincaprueba {

inline QString nuevaRuta(const QString& nombre = QStringLiteral("Granja Norte.fin"))
{
    return testenv::newTempDir() + u'/' + nombre;
}

inline QString copiaPlantilla(const QString& nombre = QStringLiteral("Granja Norte.fin"))
{
    QString error;
    EXPECT_TRUE(AppPaths::seedProgramFolder(&error)) << error.toStdString();
    const QString ruta = nuevaRuta(nombre);
    EXPECT_TRUE(QFile::copy(AppPaths::templateFarmFile(), ruta));
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
    return ruta;
}

inline std::shared_ptr<db::Connection> abrir(const QString& ruta)
{
    return db::Connection::open(ruta, ProgramSettings::farmDatabasePassword());
}

inline std::shared_ptr<db::Connection> conexionAbierta()
{
    return FarmHandles::database()->connection();
}

inline QByteArray cabecera(const QString& ruta)
{
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    return f.read(16);
}

}  // namespace fincaprueba
