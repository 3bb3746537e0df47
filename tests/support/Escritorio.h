#pragma once

// A desktop for the walks that need a real one: an X server of the walks'
// size (Xvfb) with a window manager that frames its windows (openbox). Only
// there does a window get its frame, and only there do the focus and the
// activation move as the manager moves them; the offscreen screen does
// neither. The walk's outer case starts the desktop and runs its inner case
// in a process of its own on that screen.

#include <QByteArray>
#include <QList>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <string>
#include <utility>

namespace escritorio {

class Escritorio {
public:
    Escritorio();
    ~Escritorio();
    Escritorio(const Escritorio&) = delete;
    Escritorio& operator=(const Escritorio&) = delete;

    // Runs the test `prueba` ("Suite.Caso") of this binary on the screen,
    // with `extra` in its environment; what it printed, and whether it passed.
    bool correr(const QString& prueba, const QList<std::pair<QString, QString>>& extra, QByteArray* salida);

    // Why the desktop could not start; empty when it runs.
    QString error;

private:
    // One desktop at a time on the machine: page engines starting on two
    // software-drawn screens at once have left both starts hanging on a
    // loaded machine.
    QLockFile m_turno;
    const QString m_carpeta;
    QProcessEnvironment m_env;
    QProcess m_servidor;
    QProcess m_gestor;
};

// Whether the desktop's programs are installed; `falta` says which is not.
bool hayEscritorio(std::string* falta);

// For a walk that runs on the offscreen screen and again on a desktop:
// true inside the desktop's process.
bool enElEscritorio();
// The outer case: runs the walk `prueba` ("Suite.Caso") of this binary on a
// desktop; skipped inside it, or when the desktop's programs are missing.
void correrEnEscritorio(const QString& prueba);

// Ends a process a walk started.
void terminar(QProcess& p);

}  // namespace escritorio
