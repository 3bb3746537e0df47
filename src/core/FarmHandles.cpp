#include "FarmHandles.h"

#include "core/CambiosFinca.h"

#include "core/basFuncionesDatos.h"

#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/ControlErroresVerificacion.h"
#include "core/ProgramSettings.h"
#include "core/Reloj.h"
#include "core/VerificacionFinca.h"
#include "core/db/AdoConnection.h"
#include "core/db/DaoDatabase.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/WriteGate.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <utility>
#include <vector>

namespace FarmHandles {

namespace {

// A write waiting for the check's verdict.
struct Pendiente {
    QString procedimiento;
    QString modulo;
    std::function<void()> escritura;
};

std::function<void(int)>& alHallarDanada()
{
    static std::function<void(int)> f;
    return f;
}

struct Handles {
    std::shared_ptr<VerificacionFinca> verificacion;
    std::vector<Pendiente> trasVerificar;
    std::shared_ptr<db::Connection> file;
    std::shared_ptr<dao::Database> dao;
    std::shared_ptr<adodb::Connection> ado;
};

Handles& handles()
{
    static Handles h;
    return h;
}

// The central handler records into the open farm's RegistroErrores.
bool writeErrorRow(const ControlErrores::RegistroError& r)
{
    const auto d = handles().dao;
    if (!d || !d->isOpen())
        return false;
    // Before the check's verdict the row would wait for it: the file takes it.
    if (const auto& v = handles().verificacion; v && v->estado() != VerificacionFinca::Estado::Sana)
        return false;
    const auto insertar = [](db::Connection& c, const ControlErrores::RegistroError& r) {
        try {
            c.execute(QStringLiteral("INSERT INTO RegistroErrores (Numero, Descripcion, Objeto, Procedimiento, Paso, "
                                     "IDAnimal, Fecha_Hora) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                      {r.Numero, r.Descripcion, r.Objeto, r.Procedimiento, r.Paso, r.IDAnimal,
                       r.Fecha_Hora.isValid() ? r.Fecha_Hora : Reloj::Ahora()});
            return true;
        } catch (const std::exception&) {
            return false;  // the handler falls back to ErrCrit.txt
        }
    };
    const std::shared_ptr<db::Connection> c = d->connection();
    // Inside a save's transaction the row would go with its rollback: it
    // waits for the transaction to end, and then goes in on its own.
    if (c->transactionDepth() > 0) {
        std::weak_ptr<db::Connection> debil = c;
        c->afterTransaction([debil, r, insertar] {
            const auto c = debil.lock();
            if (!c || !c->isOpen() || !insertar(*c, r))
                ControlErrores::EscribirErrCrit(r);
        });
        return true;
    }
    return insertar(*c, r);
}

// A page of the open farm that the engine could not read: the farm is
// found damaged, unless its check is still to say so (or said it).
void hallarDanada(const db::Error& e)
{
    Handles& h = handles();
    if (!h.file || !h.file->isOpen() || h.verificacion)
        return;
    const auto aviso = alHallarDanada();
    setVerificacion(VerificacionFinca::Hallada(h.file->path(), e.description, [aviso](VerificacionFinca::Estado v) {
        if (aviso)
            aviso(int(v));
    }));
    // Refused by the engine itself, whatever lock a write meets.
    try {
        h.file->executeScript(QStringLiteral("PRAGMA query_only = 1"));
    } catch (const db::Error&) {
        // the gate still refuses every write that meets another's lock
    }
}

void instalar(const std::shared_ptr<db::Connection>& file, bool sellar = true)
{
    Handles& h = handles();
    h.file = file;
    file->setOnDamaged(hallarDanada);
    h.dao = std::make_shared<dao::Database>(file, sellar);
    h.ado = std::make_shared<adodb::Connection>(file);
    ControlErrores::setFincaSoloLectura(file->isReadOnly());
    instalarRegistroErrores();
    basFunciones::InstalarLapidasEnBorrados();
}

void correr(const Pendiente& p)
{
    AtraparErrores(p.procedimiento, p.modulo, p.escritura);
}

// What waited for the verdict, in the order it came.
void correrPendientes()
{
    // A write may queue another: it runs at once by then.
    const std::vector<Pendiente> lista = std::exchange(handles().trasVerificar, {});
    for (const Pendiente& p : lista)
        correr(p);
}

}  // namespace

std::shared_ptr<dao::Database> database()
{
    return handles().dao;
}

std::shared_ptr<db::Connection> farmConnection()
{
    const auto& d = handles().dao;
    return d ? d->connection() : nullptr;
}

std::shared_ptr<db::Connection> openFarmConnection()
{
    const auto& d = handles().dao;
    return d && d->isOpen() ? d->connection() : nullptr;
}

db::Connection& farmConnectionOrClosed()
{
    if (const auto c = farmConnection())
        return *c;
    // Made once, in a folder of its own that goes with it, and closed.
    static const std::shared_ptr<db::Connection> cerrada = [] {
        QTemporaryDir carpeta;
        auto c = db::Connection::openUnencrypted(carpeta.filePath(QStringLiteral("sin-finca.db")));
        c->close();
        return c;
    }();
    return *cerrada;
}

std::shared_ptr<db::Connection> gridConnection()
{
    const auto& a = handles().ado;
    return a ? a->connection() : nullptr;
}

void setDatabase(std::shared_ptr<dao::Database> database)
{
    handles().dao = std::move(database);
}

std::shared_ptr<adodb::Connection> connection()
{
    return handles().ado;
}

void setConnection(std::shared_ptr<adodb::Connection> connection)
{
    handles().ado = std::move(connection);
}

bool isFarmOpen()
{
    return handles().dao != nullptr;
}

qint64 cambios()
{
    qint64 n = 0;
    try {
        for (const auto& c : {farmConnection(), gridConnection()})
            if (c)
                n += c->scalar(QStringLiteral("SELECT total_changes()")).toLongLong();
    } catch (const db::Error&) {
        return -2;
    }
    return n;
}

QString farmKey()
{
    return ProgramSettings::farmDatabasePassword();
}

void openFarm(const QString& path, bool antesDelVeredicto)
{
    closeFarm();
    const QString key = farmKey();
    db::OpenOptions shared;
    if (antesDelVeredicto)
        shared.journal = db::Journal::Keep;
    {
        db::OpenOptions exclusive;
        exclusive.mode = db::OpenMode::Exclusive;
        exclusive.busyTimeoutMs = 500;
        exclusive.journal = shared.journal;
        auto probe = db::Connection::open(path, key, exclusive);
        shared.pageSize = probe->pageSize();  // an older file is not tried with 4 KiB twice
        probe->close();
    }
    instalar(db::Connection::open(path, key, shared), !antesDelVeredicto);
}

void openFarmReadOnly(const QString& path)
{
    closeFarm();
    db::OpenOptions lectura;
    lectura.lookOnly = true;
    instalar(db::Connection::open(path, farmKey(), lectura));
}

bool isReadOnly()
{
    const Handles& h = handles();
    return h.file && h.file->isOpen() && h.file->isReadOnly();
}

void instalarRegistroErrores()
{
    ControlErrores::setFincaAbiertaProbe([] {
        const auto d = handles().dao;
        return d && d->isOpen();
    });
    ControlErrores::setRegistroWriter(writeErrorRow);
    ControlErrores::setFincaDanadaProbe([] {
        const auto& v = handles().verificacion;
        return v && v->estado() == VerificacionFinca::Estado::Danada;
    });
    ControlErrores::setFincaVerificandoProbe([] {
        const auto& v = handles().verificacion;
        return v && v->estado() == VerificacionFinca::Estado::EnCurso;
    });
}

std::shared_ptr<VerificacionFinca> verificacion()
{
    return handles().verificacion;
}

void setVerificacion(std::shared_ptr<VerificacionFinca> v)
{
    Handles& h = handles();
    const std::shared_ptr<VerificacionFinca> antes = std::exchange(h.verificacion, std::move(v));
    const bool abierta = h.file && h.file->isOpen();
    if (h.verificacion) {
        if (h.verificacion->puerta() && abierta)
            h.file->setWriteGate(h.verificacion->puerta(),
                                 VerificacionFinca::esperaEscritura(QFileInfo(h.file->path()).size()));
        return;
    }
    if (abierta && h.file->writeGate())
        h.file->setWriteGate(nullptr);
    if (antes && antes->estado() == VerificacionFinca::Estado::Sana && abierta) {
        // A file that kept its rollback journal until the verdict goes on the
        // log now; one that cannot yet keeps its journal for this opening.
        h.file->switchToWal();
        correrPendientes();
    } else {
        h.trasVerificar.clear();
    }
}

void setAlHallarDanada(std::function<void(int)> alHallar)
{
    alHallarDanada() = std::move(alHallar);
}

bool escrituraRetenida(const db::Connection& c)
{
    const auto& g = c.isOpen() ? c.writeGate() : nullptr;
    return g && g->state() == db::WriteGate::State::Held;
}

void trasVerificar(db::Connection& c, const QString& procedimiento, const QString& modulo,
                   std::function<void()> escritura)
{
    Handles& h = handles();
    // A farm opened for reading takes none of its opening's writes (they
    // are dropped unwritten), and they are not the user's to be told about.
    if (c.isOpen() && c.isReadOnly())
        return;
    Pendiente p{procedimiento, modulo, std::move(escritura)};
    if (escrituraRetenida(c)) {
        // The later one takes the earlier one's turn.
        const auto igual = std::find_if(h.trasVerificar.begin(), h.trasVerificar.end(), [&](const Pendiente& q) {
            return q.procedimiento == procedimiento && q.modulo == modulo;
        });
        if (igual != h.trasVerificar.end())
            *igual = std::move(p);
        else
            h.trasVerificar.push_back(std::move(p));
        return;
    }
    const auto& g = c.isOpen() ? c.writeGate() : nullptr;
    if (g && g->state() == db::WriteGate::State::Refused)
        return;  // a damaged farm takes nothing; it is closing
    // The verdict is in but not yet heard: what waited goes first.
    if (&c == h.file.get())
        correrPendientes();
    p.escritura();  // its caller hears what it throws
}

void closeFarm()
{
    Handles& h = handles();
    const bool danada = h.verificacion && h.verificacion->estado() == VerificacionFinca::Estado::Danada;
    // Its lock goes before the log is emptied, which waits for writers.
    if (h.verificacion)
        h.verificacion->detener();
    h.verificacion.reset();
    h.trasVerificar.clear();
    if (h.file && h.file->isOpen() && h.file->writeGate())
        h.file->setWriteGate(nullptr);
    if (h.dao && h.dao->isOpen())
        h.dao->Close();
    if (h.ado && h.ado->State() == adodb::adStateOpen)
        h.ado->Close();
    if (h.file && danada) {
        h.file->closeLeavingLog();
    } else if (h.file) {
        try {
            h.file->checkpoint();  // the file alone then holds every row
        } catch (const db::Error&) {
            // closing still ends the log cleanly
        }
        h.file->close();
    }
    h = Handles{};
    ControlErrores::setFincaSoloLectura(false);
}

std::shared_ptr<dao::Database> reopenDatabase()
{
    Handles& h = handles();
    if (!h.dao)
        throw db::makeError(db::err::kInvalidObject);
    const QString path = h.dao->Name();
    h.dao->Close();
    // The ADO side keeps the file open; the new DAO object shares it.
    std::shared_ptr<db::Connection> file = h.file && h.file->isOpen() && h.file->path() == path
                                               ? h.file
                                               : db::Connection::open(path, farmKey());
    h.dao = std::make_shared<dao::Database>(file);
    return h.dao;
}

}  // namespace FarmHandles
