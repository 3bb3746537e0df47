#pragma once

// A real farm file made from the template, opened as the program's farm,
// with a scripted dialog service and a pinned clock.

#include "animals/CAnimal.h"
#include "core/AppPaths.h"
#include "core/CDatosFinca.h"
#include "core/CParametrosVarios.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/ProgramSettings.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"

#include "support/TestEnv.h"

#include <QFile>

#include <gtest/gtest.h>

class FincaAnimales : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(AppPaths::seedProgramFolder(&error)) << error.toStdString();
        m_ruta = testenv::newTempDir() + QStringLiteral("/finca.fin");
        ASSERT_TRUE(QFile::copy(AppPaths::templateFarmFile(), m_ruta));
        QFile::setPermissions(m_ruta, QFile::ReadOwner | QFile::WriteOwner);
        FarmHandles::openFarm(m_ruta);
        CParametrosVarios::LiberarInstancia();
        CDatosFinca::LiberarInstancia();
        Reloj::Fijar(QDateTime(QDate(2024, 3, 1), QTime(10, 0)));
        basAnimales::SentenciaRazaPendiente.reset();
        basAnimales::TextoRazaActual.clear();
    }
    void TearDown() override
    {
        Reloj::Liberar();
        FarmHandles::closeFarm();
        CParametrosVarios::LiberarInstancia();
        CDatosFinca::LiberarInstancia();
        basAnimales::SentenciaRazaPendiente.reset();
    }

    std::shared_ptr<db::Connection> con() const { return FarmHandles::database()->connection(); }
    QVariant escalar(const QString& sql, const QVariantList& p = {}) const { return con()->scalar(sql, p); }
    qint64 ejecutar(const QString& sql, const QVariantList& p = {}) const { return con()->execute(sql, p); }

    // An animal row with the columns most look-ups read.
    void animal(qlonglong id, const QString& nombre, bool hembra, const QDate& nacimiento, qlonglong padre = 0,
                qlonglong madre = 0)
    {
        ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, EsPajilla, Presente, Rep, Nacimiento, IDPadre, "
                                "IDMadre, MotivoDeIngreso, FechaIngresoGranja) VALUES (?, ?, ?, 0, -1, 0, ?, ?, ?, 1, ?)"),
                 {id, nombre, hembra ? -1 : 0, nacimiento, padre, madre, nacimiento});
    }

    // Every column of an Animales row but its stamp.
    QVariantMap filaAnimal(qlonglong id) const
    {
        QVariantMap m;
        db::Statement st = con()->prepare(QStringLiteral("SELECT * FROM Animales WHERE IDAnimal = ?"));
        st.bindAll({id});
        if (st.next()) {
            for (int i = 0; i < st.columnCount(); ++i)
                if (st.columnName(i) != QLatin1String("Modificado"))
                    m.insert(st.columnName(i), st.value(i));
        }
        return m;
    }

    qint64 contar(const QString& tabla, const QString& condicion = QStringLiteral("1"), const QVariantList& p = {}) const
    {
        return escalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(tabla, condicion), p).toLongLong();
    }

    // A second farm file from the template (a transfer's destination), open by itself.
    std::shared_ptr<db::Connection> otraFinca() const
    {
        const QString ruta = testenv::newTempDir() + QStringLiteral("/destino.fin");
        EXPECT_TRUE(QFile::copy(AppPaths::templateFarmFile(), ruta));
        QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
        return db::Connection::open(ruta, ProgramSettings::farmDatabasePassword());
    }

    Dialogos::ScriptedDialogService m_dialogos;
    Dialogos::ServicioInstalado m_instalado{&m_dialogos};
    QString m_ruta;
};
