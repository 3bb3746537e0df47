#pragma once

#include "core/AtraparErrores.h"
#include "multifarm/PaginasPortal.h"
#include "multifarm/ResultadosMultifinca.h"

#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <memory>

namespace db {
class Connection;
}

// The farm's part in the portal dialogue, page by page: each completed
// page's address names a state (compared exactly with the portal address
// P), and the state keeps or forgets the web code, answers with a page of
// its own or stores the group's results. One page is handled at a time: a
// page completing while a handler waits for its pause is handled after it.
class FlujoPortal : public QObject {
    Q_OBJECT
public:
    enum class Estado { Ninguno, Registrada, Validada, ListaGrupos, GrupoElegido, Resultados };

    // What the flow reaches outside the farm file.
    struct Entorno {
        std::function<std::shared_ptr<db::Connection>()> conexion;
        PaginasPortal::Contexto contexto;  // P in `sitio`
        QString carpeta;                   // where Multifinca.htm is written
        std::function<void(const QString& direccion)> navegar;
        std::function<void()> liberarDocumento;  // the main window stops watching the page
        std::function<void()> cursorNormal;
        int pausaMs = 1000;  // one of the pauses the portal is given
    };

    explicit FlujoPortal(Entorno entorno, QObject* parent = nullptr);

    // The state an address names; the group code in `grupo` for a group.
    static Estado Reconocer(const QString& portal, const QString& direccion, QString* grupo = nullptr);

    // A page finished loading; `elemento` reads its elements by name.
    void PaginaCompleta(const QString& direccion, const ResultadosMultifinca::Elemento& elemento);

    QString RutaPagina() const;
    const QString& Portal() const { return m_entorno.contexto.sitio; }
    void setPausaMs(int ms) { m_entorno.pausaMs = ms; }
    bool Ocupado() const { return m_ocupado; }

signals:
    // A page was handled to its end (stored, answered, or passed over).
    void Atendida(FlujoPortal::Estado estado, bool ok);

private:
    struct Pendiente {
        QString direccion;
        ResultadosMultifinca::Elemento elemento;
    };
    void atender(const Pendiente& p);
    void terminar(Estado e, bool ok);
    void despues(int pausas, std::function<void()> seguir);
    // One step under the window's trap (webInforme_DocumentComplete).
    ResultadoPaso paso(int numero, const std::function<void()>& hacer);
    // The answer page written whole under its writer's trap; false when it
    // was not.
    bool escribir(const QString& escritor, const QString& pagina);
    void navegar();

    Entorno m_entorno;
    std::deque<Pendiente> m_cola;
    bool m_ocupado = false;
};
