// Power cuts while a copy is put in place of a farm: whatever the disk kept
// of the writes (only what was synced), the farm is there whole, the old one
// or the new one, once the next opening has finished an interrupted restore;
// and once the last step returned, it is the new one.

#include "support/CorteCorriente.h"
#include "support/FincaPrueba.h"

#include "core/AppPaths.h"
#include "core/DialogService.h"
#include "core/db/DbError.h"
#include "core/db/FileMode.h"
#include "shell/AperturaFinca.h"
#include "shell/CopiasSeguridad.h"

#include <QDir>
#include <QFile>

#include <functional>

namespace {

// A farm from the template holding one animal named `marca` (none when empty).
void finca(const QString& ruta, const QString& marca)
{
    QFile::remove(ruta);
    ASSERT_TRUE(QFile::copy(AppPaths::templateFarmFile(), ruta));
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
    if (marca.isEmpty())
        return;
    auto c = fincaprueba::abrir(ruta);
    c->execute(QStringLiteral("INSERT INTO Animales (Nombre, Presente) VALUES (?, -1)"), {marca});
    c->checkpoint();
    c->close();
}

// What the farm at `ruta` is after the next opening's repair: "ausente",
// "rota", "plantilla" or the name of its animal.
QString queHay(const QString& ruta)
{
    try {
        CopiasSeguridad::TerminarRestauracion(ruta);
    } catch (const db::Error&) {
        return QStringLiteral("rota");
    }
    if (!QFileInfo::exists(ruta))
        return QStringLiteral("ausente");
    if (!CopiasSeguridad::EsCopiaValida(ruta))
        return QStringLiteral("rota");
    auto c = fincaprueba::abrir(ruta);
    const QVariant nombre = c->scalar(QStringLiteral("SELECT Nombre FROM Animales WHERE Nombre IN ('vieja', 'nueva')"));
    c->close();
    return nombre.isNull() ? QStringLiteral("plantilla") : nombre.toString();
}

struct Caso {
    const char* nombre;
    const char* antes;  // what the farm is before the step
    const char* despues;
    // Makes the farm `ruta` (in the watched folder) and what will replace
    // it; returns the step to cut through.
    std::function<std::function<bool()>(const QString& ruta)> preparar;
};

TEST(CorteCorriente, UnaCopiaPuestaEnLugarDeLaFincaSobreviveAlCorte)
{
    QString error;
    ASSERT_TRUE(AppPaths::seedProgramFolder(&error)) << error.toStdString();
    ASSERT_TRUE(db::makePrivateFolder(AppPaths::backupFolder(), true));
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);

    const Caso casos[] = {
        {"restaurar la copia automática", "vieja", "nueva",
         [](const QString& ruta) -> std::function<bool()> {
             finca(ruta, QStringLiteral("vieja"));
             finca(CopiasSeguridad::rutaCopiaAutomatica(ruta), QStringLiteral("nueva"));
             return [ruta] { return CopiasSeguridad::RestaurarCopiaAutomatica(ruta); };
         }},
        {"restaurar un backup", "vieja", "nueva",
         [&dialogos](const QString& ruta) -> std::function<bool()> {
             finca(ruta, QStringLiteral("vieja"));
             const QString backup = fincaprueba::nuevaRuta(QStringLiteral("Backup.fin"));
             finca(backup, QStringLiteral("nueva"));
             return [&dialogos, ruta, backup] {
                 dialogos.limpiar();
                 dialogos.encolarRespuesta(Dialogos::vbOK);
                 dialogos.encolarRuta(backup);
                 dialogos.encolarRespuesta(Dialogos::vbOK);
                 dialogos.encolarRuta(ruta);
                 dialogos.encolarRespuesta(Dialogos::vbYes);
                 return CopiasSeguridad::RestaurarCopiaExterna();
             };
         }},
        {"granja nueva", "ausente", "plantilla",
         [](const QString& ruta) -> std::function<bool()> {
             return [ruta] { return AperturaFinca::CopiarPlantilla(ruta); };
         }},
        {"granja nueva sobre otra", "vieja", "plantilla",
         [](const QString& ruta) -> std::function<bool()> {
             finca(ruta, QStringLiteral("vieja"));
             return [ruta] { return AperturaFinca::CopiarPlantilla(ruta); };
         }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const QString carpeta = testenv::newTempDir();
        const QString nombre = QStringLiteral("Corte.fin");
        const auto paso = caso.preparar(carpeta + u'/' + nombre);
        corte::Registro registro(carpeta);
        ASSERT_TRUE(paso());
        registro.detener();
        ASSERT_GT(registro.cortes(), 1);
        const QString antes = QString::fromLatin1(caso.antes), despues = QString::fromLatin1(caso.despues);
        for (int k = 0; k < registro.cortes(); ++k) {
            for (const bool nombresSincronizados : {false, true}) {
                const QString disco = testenv::newTempDir();
                registro.reconstruir(k, nombresSincronizados, disco);
                const QString hay = queHay(disco + u'/' + nombre);
                EXPECT_TRUE(hay == antes || hay == despues)
                    << "corte " << k << (nombresSincronizados ? " (nombres sincronizados): " : ": ") << hay.toStdString();
                if (k == registro.cortes() - 1) {
                    EXPECT_EQ(hay.toStdString(), despues.toStdString()) << "tras el último paso" << (nombresSincronizados ? " (nombres sincronizados)" : "");
                }
            }
        }
    }
}

}  // namespace
