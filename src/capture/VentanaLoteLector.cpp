/*
 * Builds the common body of the batch reader windows and keeps their list of animals read. The
 * constructor lays out the date, a space for the window's own controls and the list;
 * crearTratamientos later adds the treatment frame to that space, and the slot methods tolerate
 * its absence. The combo helpers work together: agregarSiFalta looks for a typed text, has it
 * added if the user agrees, and refills the combo through llenarLista.
 */
#include "capture/VentanaLoteLector.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/grid/Twips.h"
#include "core/grid/basFuncionesGrillaFinca.h"
#include "core/ui/CajaFecha.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

VentanaLoteLector::VentanaLoteLector(QWidget* parent) : VentanaLector(parent)
{
    auto* l = new QVBoxLayout(this);
    auto* fecha = new QFormLayout;
    m_dpFecha = new CajaFecha(Reloj::Hoy(), this);
    m_dpFecha->setObjectName(QStringLiteral("dpFecha"));
    m_dpFecha->setCalendarPopup(true);
    fecha->addRow(QStringLiteral("Fecha"), m_dpFecha);
    l->addLayout(fecha);
    m_cuerpo = new QVBoxLayout;
    l->addLayout(m_cuerpo);
    // The list opens on one empty row, which the first animal read fills.
    m_grdDatos = new QTableWidget(1, 2, this);
    // AgregarLeido reads the text of the first cell to tell whether this row is still free, so it
    // starts with empty items.
    m_grdDatos->setItem(0, 0, new QTableWidgetItem);
    m_grdDatos->setItem(0, 1, new QTableWidgetItem);
    m_grdDatos->setObjectName(QStringLiteral("grdDatos"));
    // Setting the labels creates the header items that the alignment calls below dereference.
    m_grdDatos->setHorizontalHeaderLabels({QStringLiteral("Nombre"), QStringLiteral("Microchip")});
    m_grdDatos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grdDatos->setColumnWidth(0, Twips::toPixels(2500));
    m_grdDatos->setColumnWidth(1, Twips::toPixels(3000));
    m_grdDatos->verticalHeader()->hide();
    // The grid's headings sit left; only "Microchip" is centred.
    m_grdDatos->horizontalHeaderItem(0)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_grdDatos->horizontalHeaderItem(1)->setTextAlignment(Qt::AlignCenter);
    // The program's common grid look: larger fonts and rows on a tablet.
    basFunciones::ModificarDisenoGrid(*m_grdDatos);
    m_lblDatos = new QLabel(QStringLiteral("Microchips leídos"), this);
    m_lblDatos->setObjectName(QStringLiteral("lblDatos"));
    l->addWidget(m_lblDatos);
    l->addWidget(m_grdDatos, 1);
}

void VentanaLoteLector::rotularLista(const QString& texto)
{
    m_lblDatos->setText(texto);
    m_lblDatos->setVisible(!texto.isEmpty());
}

void VentanaLoteLector::crearTratamientos(const QString& titulo, bool primeroActivo, const QString& encabezado,
                                          bool filaPrincipal)
{
    // Every treatment of the list, active or not; the accounts always open.
    MarcoTratamientosCaptura::Forma forma;
    // The frame takes its shape at construction, so forma is filled in beforehand.
    forma.cuentaConSlot = false;
    forma.primeroAbierto = primeroActivo;
    forma.filaPrincipal = filaPrincipal;
    m_tratamientos = new MarcoTratamientosCaptura(titulo, encabezado, MarcoTratamientosCaptura::Lista::Todos, forma, this);
    m_tratamientos->setObjectName(QStringLiteral("fraTratamientos"));
    m_tratamientos->Cargar();
    m_cuerpo->addWidget(m_tratamientos);
}

void VentanaLoteLector::habilitarSlot(int i)
{
    if (m_tratamientos)
        m_tratamientos->AbrirSlot(i);
}

qint64 VentanaLoteLector::seleccion(const QComboBox* c)
{
    return MarcoTratamientosCaptura::Seleccion(c);
}

SlotsTratamiento VentanaLoteLector::Tratamientos() const
{
    // Without a frame the default slots have idPreventiva 0, which TratamientosLector does not
    // count.
    return m_tratamientos ? m_tratamientos->Tratamientos() : SlotsTratamiento{};
}

void VentanaLoteLector::AgregarLeido(const AnimalLeido& a, const QString& codigo)
{
    // The empty starting row takes the first animal; each later one a row
    // of its own at the bottom.
    const QTableWidgetItem* primera = m_grdDatos->item(0, 0);
    // The first read finds one row with an empty name and fills row 0; the second finds a name
    // there, inserts a row and fills row 1.
    if (m_grdDatos->rowCount() == 0 || (primera && !primera->text().isEmpty()))
        m_grdDatos->insertRow(m_grdDatos->rowCount());
    const int fila = m_grdDatos->rowCount() - 1;
    // The table owns its items and deletes the one replaced, so the starting row's empty items
    // need no clean-up.
    m_grdDatos->setItem(fila, 0, new QTableWidgetItem(a.nombre));
    m_grdDatos->setItem(fila, 1, new QTableWidgetItem(codigo));
    m_grdDatos->scrollToBottom();
}

void VentanaLoteLector::llenarLista(QComboBox* c, const QString& sql, const QString& cargador, const QString& modulo)
{
    const auto llenar = [&] {
        // Clearing belongs inside the callback: a retry starts from an empty combo and does not
        // repeat the rows of a broken read.
        c->clear();
        db::Statement st = FarmHandles::farmConnection()->prepare(sql);
        while (st.next())
            c->addItem(st.value(1).toString(), st.value(0));
    };
    // Without a loader's name a database error goes on to the caller.
    if (cargador.isEmpty())
        llenar();
    else
        AtraparErrores(cargador, modulo, llenar);
    // An empty list is left with no selection.
    c->setCurrentIndex(c->count() > 0 ? 0 : -1);
}

void VentanaLoteLector::agregarSiFalta(QComboBox* c, const QString& pregunta, const QString& sql,
                                       const std::function<qint64(const QString&)>& agregar, const QString& cargador,
                                       const QString& tabla, const QString& columna, const QString& manejador)
{
    // Compared and added as typed, blanks and all.
    const QString texto = c->currentText();
    if (texto.isEmpty())
        return;
    if (!tabla.isEmpty()) {
        // The table decides, not the list: a row added since the list was
        // filled is no new entry.
        QVariant guardado;
        // If the look-up fails, nothing is known about the text, so the method ends without
        // offering to add it. Table and column names cannot be bound as parameters and are put
        // into the statement; the typed text is bound.
        if (!AtraparErrores(manejador, objectName(), [&] {
                guardado = FarmHandles::farmConnection()->scalar(
                    QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ? LIMIT 1").arg(columna, tabla), {texto});
            }))
            return;
        if (!guardado.isNull()) {
            // The search uses the stored spelling, which may differ from the typed one.
            const int hallado = c->findText(guardado.toString(), Qt::MatchFixedString);
            if (hallado >= 0)
                c->setCurrentIndex(hallado);
            // The row exists, so the question is skipped even when the list does not show it.
            return;
        }
    } else if (const int hallado = c->findText(texto, Qt::MatchFixedString); hallado >= 0) {
        // MatchFixedString ignores case by default: typing "norte" selects an existing "Norte" and
        // adds nothing.
        c->setCurrentIndex(hallado);
        return;
    }
    if (Dialogos::MsgBox(pregunta, Dialogos::vbYesNo | Dialogos::vbInformation, QStringLiteral("Nuevos Datos")) != Dialogos::vbYes)
        return;
    const qint64 id = agregar(texto);
    // Leaving before the refill keeps the typed text in the combo after a failed add.
    if (id <= 0)
        return;
    llenarLista(c, sql, cargador, objectName());
    // The new entry by its key, not by the highest key of the list.
    c->setCurrentIndex(c->findData(id));
}
