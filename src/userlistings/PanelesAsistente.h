#pragma once

#include <QString>

class QBoxLayout;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

// The pieces the farmer's listing and report wizards share: a step's text,
// the welcome step with its list of saved designs, the save step, and the
// row of the four buttons.
namespace personalizado::paneles {

QLabel* Texto(const QString& texto, QWidget* padre);

// "Bienvenido" in large type, the step's text and the list below.
QWidget* Bienvenida(QWidget* padre, const QString& texto, QListWidget*& lista, const QString& nombreLista);

// The question, the tick box and the name box.
QWidget* Guardar(QWidget* padre, const QString& pregunta, const QString& casilla, QCheckBox*& marcar,
                 QLineEdit*& nombre, const QString& nombreCaja);

struct Botones {
    QPushButton* cancelar = nullptr;
    QPushButton* anterior = nullptr;
    QPushButton* siguiente = nullptr;
    QPushButton* terminar = nullptr;
};
// "Cancelar" on the left, "< Anterior", "Siguiente >" and "Terminar" on the
// right, added to `layout`.
Botones BotonesAsistente(QWidget* ventana, QBoxLayout* layout);

}  // namespace personalizado::paneles
