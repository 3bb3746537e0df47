#pragma once

// A real farm file made from the template, opened as the program's farm.

#include "core/AppPaths.h"
#include "core/CDatosFinca.h"
#include "core/CParametrosVarios.h"
#include "core/ControlErrores.h"
#include "core/FarmHandles.h"
#include "core/ProgramSettings.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"

#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

namespace fincaprueba {

// A copy of the template in a new folder, as `nombre`.
inline QString copiarPlantilla(const QString& nombre = QStringLiteral("finca.fin"))
{
    QString error;
    EXPECT_TRUE(AppPaths::seedProgramFolder(&error)) << error.toStdString();
    const QString ruta = testenv::newTempDir() + u'/' + nombre;
    EXPECT_TRUE(QFile::copy(AppPaths::templateFarmFile(), ruta)) << AppPaths::templateFarmFile().toStdString();
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
    return ruta;
}

// A farm file as files were made before the 4 KiB pages: the same farm
// exported with 1 KiB cipher pages, as `nombre` beside `ruta`.
inline QString copiaConPaginasDe1KiB(const QString& ruta, const QString& nombre = QStringLiteral("antigua.fin"))
{
    const QString destino = QFileInfo(ruta).absoluteDir().filePath(nombre);
    QFile vacio(destino);
    EXPECT_TRUE(vacio.open(QIODevice::WriteOnly));
    vacio.close();
    const QString clave = FarmHandles::farmKey();
    auto c = db::Connection::open(ruta, clave);
    c->execute(QStringLiteral("ATTACH DATABASE ? AS antigua KEY ?"), {destino, clave});
    c->executeScript(QStringLiteral("PRAGMA antigua.cipher_page_size = %1").arg(db::kOldFarmPageSize));
    c->scalar(QStringLiteral("SELECT sqlcipher_export('antigua')"));
    c->executeScript(QStringLiteral("PRAGMA antigua.user_version = %1")
                         .arg(c->scalar(QStringLiteral("PRAGMA user_version")).toInt()));
    c->execute(QStringLiteral("DETACH DATABASE antigua"));
    return destino;
}

// The farm open as the program's global DAO database and ADO connection,
// with the error handler's hooks wired to it; closed at the end.
class FincaAbierta {
public:
    explicit FincaAbierta(QString ruta = copiarPlantilla()) : m_ruta(std::move(ruta))
    {
        FarmHandles::openFarm(m_ruta);  // wires the error handler to the farm too
        CParametrosVarios::LiberarInstancia();
        CDatosFinca::LiberarInstancia();
    }
    ~FincaAbierta()
    {
        FarmHandles::closeFarm();
        CParametrosVarios::LiberarInstancia();
        CDatosFinca::LiberarInstancia();
    }
    FincaAbierta(const FincaAbierta&) = delete;
    FincaAbierta& operator=(const FincaAbierta&) = delete;

    const QString& ruta() const { return m_ruta; }
    std::shared_ptr<db::Connection> conexion() const { return FarmHandles::database()->connection(); }
    QVariant escalar(const QString& sql, const QVariantList& p = {}) const { return conexion()->scalar(sql, p); }
    qint64 ejecutar(const QString& sql, const QVariantList& p = {}) const { return conexion()->execute(sql, p); }

private:
    QString m_ruta;
};

}  // namespace fincaprueba
