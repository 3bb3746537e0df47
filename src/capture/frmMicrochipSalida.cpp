/*
 * Records an exit for the animal behind a chip code, using the reason, destination and date on
 * screen at the moment of the read. The constructor fills both lists and then starts the reader,
 * which calls ProcesarMicrochip; the animal that m_lectura returns, if any, goes on to
 * AgregarLeido. The event filter serves both lists with one piece of code, offering to store typed
 * text that the list being left does not hold.
 */
#include "capture/frmMicrochipSalida.h"

#include "core/AtraparErrores.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/ui/CajaFecha.h"
#include "records/CListaDestino.h"
#include "records/CListaMotivosSalida.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QVBoxLayout>

namespace {

const QString& sqlMotivos()
{
    static const QString s = QStringLiteral("SELECT IDMotivoSalida, NombreMotivo FROM ListaMotivosSalida ORDER BY NombreMotivo");
    return s;
}

const QString& sqlDestinos()
{
    static const QString s = QStringLiteral("SELECT IDDestino, Descripcion FROM ListaDestino ORDER BY Descripcion");
    return s;
}

// A list that takes typing: a reason or destination it lacks may be added.
QComboBox* lista(QWidget* padre, const char* nombre)
{
    auto* c = new QComboBox(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    c->setEditable(true);
    // Enter must not add the typed text by itself, as such an item would have no stored id; new
    // entries come in through the event filter.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setCompleter(nullptr);
    return c;
}

} // namespace

frmMicrochipSalida::frmMicrochipSalida(QWidget* parent)
    : VentanaLoteLector(parent), m_lectura(FarmHandles::farmConnection())
{
    setObjectName(QString::fromLatin1(kNombre));
    setWindowTitle(QStringLiteral("Registrar Salida"));
    rotularLista({});
    auto* f = new QFormLayout;
    m_cboMotivo = lista(this, "cboMotivo");
    m_cboDestino = lista(this, "cboDestino");
    // The first reason and the first destination selected, when there are any.
    llenarLista(m_cboMotivo, sqlMotivos(), QStringLiteral("CargarComboMotivo"), objectName());
    llenarLista(m_cboDestino, sqlDestinos(), QStringLiteral("CargarComboDestino"), objectName());
    m_cboMotivo->installEventFilter(this);
    m_cboDestino->installEventFilter(this);
    f->addRow(QStringLiteral("Motivo"), m_cboMotivo);
    f->addRow(QStringLiteral("Destino"), m_cboDestino);
    cuerpo()->addLayout(f);
    resize(460, 420);

    iniciarLector([this](const QString& codigo) { ProcesarMicrochip(codigo); });
}

bool frmMicrochipSalida::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusOut && (o == m_cboMotivo || o == m_cboDestino)) {
        // This flag picks the question, query, creator, table and column together, so they must
        // stay paired. Leaving cboDestino makes it false, which gives sqlDestinos,
        // CListaDestino::Crear and the column Descripcion of ListaDestino.
        const bool motivo = o == m_cboMotivo;
        const QString procedimiento = motivo ? QStringLiteral("cboMotivo_LostFocus") : QStringLiteral("cboDestino_LostFocus");
        agregarSiFalta(motivo ? m_cboMotivo : m_cboDestino,
                       motivo ? QStringLiteral("¿Desea agregar el nuevo motivo?") : QStringLiteral("¿Desea agregar el nuevo destino?"),
                       motivo ? sqlMotivos() : sqlDestinos(), [&](const QString& texto) -> qint64 {
                           // Stays 0 unless Crear completes, so an error on the way yields no id.
                           qint64 id = 0;
                           AtraparErrores(procedimiento, QString::fromLatin1(kNombre), [&] {
                               // The connection is dereferenced here, so it must not be null when
                               // an entry is added.
                               db::Connection& c = *FarmHandles::farmConnection();
                               id = motivo ? CListaMotivosSalida::Crear(c, texto) : CListaDestino::Crear(c, texto);
                           });
                           return id;
                       },
                       motivo ? QStringLiteral("CargarComboMotivo") : QStringLiteral("CargarComboDestino"),
                       motivo ? QStringLiteral("ListaMotivosSalida") : QStringLiteral("ListaDestino"),
                       motivo ? QStringLiteral("NombreMotivo") : QStringLiteral("Descripcion"), procedimiento);
    }
    // The base class still sees the event, and its answer decides whether the combo box receives
    // it; returning true here would keep the list from handling its own loss of focus.
    return VentanaLoteLector::eventFilter(o, e);
}

void frmMicrochipSalida::ProcesarMicrochip(const QString& codigo)
{
    LecturaSalida::Opciones o;
    // Both ids are narrowed to 32 bits, so they must fit in a qint32.
    o.idMotivo = qint32(seleccion(m_cboMotivo));
    o.idDestino = qint32(seleccion(m_cboDestino));
    o.fecha = dpFecha()->date();
    if (const auto a = m_lectura.ProcesarMicrochip(codigo, o))
        AgregarLeido(*a, codigo);
}
