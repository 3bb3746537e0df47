#include "capture/frmMicrochipSalida.h"

#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/ui/CajaFecha.h"

#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>

namespace {

QComboBox* lista(QWidget* padre, const char* nombre, const QString& sql)
{
    auto* c = new QComboBox(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    db::Statement st = FarmHandles::farmConnection()->prepare(sql);
    while (st.next())
        c->addItem(st.value(1).toString(), st.value(0));
    return c; // the first entry selected, when there is one
}

} // namespace

frmMicrochipSalida::frmMicrochipSalida(QWidget* parent)
    : VentanaLoteLector(parent), m_lectura(FarmHandles::farmConnection())
{
    setObjectName(QString::fromLatin1(kNombre));
    setWindowTitle(QStringLiteral("Registrar Salida"));
    rotularLista({});
    auto* f = new QFormLayout;
    m_cboMotivo = lista(this, "cboMotivo",
                        QStringLiteral("SELECT IDMotivoSalida, NombreMotivo FROM ListaMotivosSalida ORDER BY NombreMotivo"));
    m_cboDestino = lista(this, "cboDestino", QStringLiteral("SELECT IDDestino, Descripcion FROM ListaDestino ORDER BY Descripcion"));
    f->addRow(QStringLiteral("Motivo"), m_cboMotivo);
    f->addRow(QStringLiteral("Destino"), m_cboDestino);
    cuerpo()->addLayout(f);
    resize(460, 420);

    iniciarLector([this](const QString& codigo) { ProcesarMicrochip(codigo); });
}

void frmMicrochipSalida::ProcesarMicrochip(const QString& codigo)
{
    LecturaSalida::Opciones o;
    o.idMotivo = qint32(seleccion(m_cboMotivo));
    o.idDestino = qint32(seleccion(m_cboDestino));
    o.fecha = dpFecha()->date();
    if (const auto a = m_lectura.ProcesarMicrochip(codigo, o))
        AgregarLeido(*a, codigo);
}
