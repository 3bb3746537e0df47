#pragma once

#include "farmfile/basTransferenciaAnimal.h"

#include <QPointer>

#include <memory>

class QWidget;
class frmTransferenciaNombres;

// The name-clash question of a transfer asked through the dialog
// "Validación de nombres en transferencias". One object lasts one drop: the
// dialog it makes on the first clash keeps its "Sobreescribir…" tick until
// the object goes.
class PreguntaNombresDialogo : public basTransferenciaAnimal::PreguntaNombres {
public:
    explicit PreguntaNombresDialogo(QWidget* padre);
    ~PreguntaNombresDialogo() override;

    // Closing the dialog by its box answers "same animal".
    basTransferenciaAnimal::RespuestaNombre Preguntar(const QString& texto, const QString& nombre, db::Connection& finca) override;
    bool AceptarPosteriores() const override;

private:
    QPointer<QWidget> m_padre;
    std::unique_ptr<frmTransferenciaNombres> m_dialogo;
};
