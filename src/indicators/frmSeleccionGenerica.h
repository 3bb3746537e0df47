#pragma once

#include <QDialog>
#include <QString>

#include <memory>
#include <vector>

class QCheckBox;
class QKeyEvent;
class QListWidget;
class QPushButton;
class frmSeleccionGenerica;

// A ticked entry of the list: its key and text.
struct ElementoSeleccion {
    QString clave;
    QString texto;
};

// What the check-list dialog is for: its title and list, and what "Aceptar"
// does with the ticked entries.
class ISeleccionGenericaBhvr {
public:
    virtual ~ISeleccionGenericaBhvr() = default;
    virtual void ConfigurarForm(frmSeleccionGenerica& dialogo) = 0;
    virtual void Aceptar(const std::vector<ElementoSeleccion>& elementos) = 0;
};

// The active dashboard indicators: every configured one listed, ticked when
// active; "Aceptar" makes exactly the ticked ones active.
class CSeleccionGenIndicadores : public ISeleccionGenericaBhvr {
public:
    void ConfigurarForm(frmSeleccionGenerica& dialogo) override;
    void Aceptar(const std::vector<ElementoSeleccion>& elementos) override;
};

// kind 1: the active indicators; any other: the saved dashboard pages of
// `carpeta` whose names match `patron` (ComandosDashboard.h).
namespace basFactories {
std::unique_ptr<ISeleccionGenericaBhvr> CrearSeleccionGenerica(int tipo, const QString& carpeta = {},
                                                               const QString& patron = {});
}

// "Seleccione una opción": a list with a check box per entry, "Todos",
// "Aceptar" and "Cancelar". It tells its host `cancelar` whenever it
// closes, after "Aceptar" and by its close box too.
class frmSeleccionGenerica : public QDialog {
    Q_OBJECT

public:
    explicit frmSeleccionGenerica(QWidget* parent = nullptr);

    // 0: one entry ticked at a time; 1: several.
    void setTipoSeleccionLista(int tipo) { m_tipo = tipo; }
    void OcultarChkTodos();
    void agregar(const QString& clave, const QString& texto, bool marcado);

    QListWidget* lista() const { return m_lista; }
    QCheckBox* todos() const { return m_todos; }

signals:
    void aceptar(const std::vector<ElementoSeleccion>& elementos);
    void cancelar();

protected:
    // No cancel button: Esc leaves the dialog open.
    void keyPressEvent(QKeyEvent* e) override;
    void done(int r) override;

private:
    std::vector<ElementoSeleccion> marcados() const;

    QCheckBox* m_todos = nullptr;
    QListWidget* m_lista = nullptr;
    int m_tipo = 0;
    bool m_cerrado = false;
};
