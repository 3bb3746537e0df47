/*
 * Builds one window in two forms, e-mail or cell phone text, chosen by the Tipo given to the
 * constructor. The constructor creates the widgets and connects the signals, then opens the
 * reminders' recordset and binds it to the grid; the columns and the boxes are prepared only if
 * that step goes on. From there the two halves are saved apart: a grid row passes through
 * antesDeFila before it is updated, while the boxes are written together when Guardar is pressed.
 * The database steps run inside AtraparErrores, where a null connection is thrown as a database
 * error so that it takes the same path as a failed query.
 */
#include "utilities/frmMensajesEmail.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/db/AdoConnection.h"
#include "core/db/AdoRecordset.h"
#include "core/db/DbError.h"
#include "core/grid/DataGrid.h"
#include "core/grid/basFuncionesGrilla.h"
#include "core/grid/basFuncionesGrillaFinca.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using Recordatorios::Tipo;

namespace {

// Both members point to UTF-8 string literals, which is why they go through fromUtf8 before Qt
// uses them: the labels carry accents.
struct Caja {
    const char* nombre;
    const char* etiqueta;
};

}  // namespace

frmMensajesEmail::frmMensajesEmail(Tipo tipo, QWidget* parent) : QWidget(parent), m_tipo(tipo)
{
    const bool email = tipo == Tipo::Email;
    // Set before any guarded step, because it is the module name handed to AtraparErrores as well
    // as the window's object name.
    m_modulo = email ? kNombre : kNombreTexto;
    setObjectName(m_modulo);
    setWindowTitle(email ? QStringLiteral("Mensajes a e-mail") : QStringLiteral("Mensajes de Texto a Celular"));

    auto* marco = new QGroupBox(email ? QStringLiteral("Mensajes a e-mail") : QStringLiteral("Mensajes de texto a celular"), this);
    marco->setObjectName(QStringLiteral("Frame1"));
    auto* formulario = new QFormLayout(marco);
    // The order matters: cajas is filled in this order and later matched by position with the
    // pairs from LeerDatos and with De(m_tipo).controles. A form needs at least as many entries
    // here as it has controles, since saving reads one box for each.
    const std::vector<Caja> lista =
        email ? std::vector<Caja>{{"txtEmail", "Correo electrónico"}, {"txtRemitente", "Nombre del remitente"}}
              : std::vector<Caja>{{"txtDominioCelular", "Dominio Operador Celular para Mensajes de Texto"},
                                  {"txtNumeroCelular", "Número de celular"},
                                  {"txtRemitenteCelular", "Nombre del remitente"}};
    for (const Caja& c : lista) {
        auto* t = new QLineEdit(marco);
        t->setObjectName(QString::fromUtf8(c.nombre));
        formulario->addRow(QString::fromUtf8(c.etiqueta), t);
        cajas.append(t);
    }
    if (email) {
        auto* d = new QLabel(QStringLiteral("Este módulo permite programar el envío de correos electrónicos a una fecha "
                                            "determinada con la información de la parte inferior."),
                             marco);
        d->setWordWrap(true);
        formulario->addRow(d);
    }
    auto* titulo = new QLabel(email ? QStringLiteral("Programe sus mensajes de correo electrónico")
                                    : QStringLiteral("Programe sus mensajes de texto"),
                              this);
    grdDatos = new DataGrid(this);
    grdDatos->setObjectName(QStringLiteral("grdDatos"));
    cmdGuardar = new QPushButton(QStringLiteral("Guardar"), this);
    cmdGuardar->setObjectName(QStringLiteral("cmdGuardar"));
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));

    auto* pie = new QHBoxLayout;
    pie->addStretch();
    pie->addWidget(cmdGuardar);
    pie->addWidget(cmdCancelar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(marco);
    l->addWidget(titulo);
    // The stretch of 1 gives the grid the spare height when the window grows.
    l->addWidget(grdDatos, 1);
    l->addLayout(pie);
    resize(1000, 560);

    connect(cmdGuardar, &QPushButton::clicked, this, &frmMensajesEmail::cmdGuardar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &QWidget::close);
    connect(grdDatos, &DataGrid::BeforeUpdate, this, &frmMensajesEmail::antesDeFila);
    // The grid shows no message of its own (the row check has told why), not
    // even for a day, month or year its lists do not hold: the text stays in
    // its cell.
    grdDatos->setListRefusalIsError(true);
    connect(grdDatos, &DataGrid::Error, this, [](DataErrorArgs& a) { a.Response = 0; });

    basFunciones::ModificarDisenoGrid(*grdDatos);
    // Told to leave, the load ends there: the layout and the addressing
    // boxes stay as they are.
    const ResultadoPaso abierta = AtraparErrores(QStringLiteral("Form_Load"), m_modulo, [&] {
        const auto ado = FarmHandles::connection();
        if (!ado)
            throw db::makeError(db::err::kInvalidObject);
        m_rs = ado->OpenRecordset(Recordatorios::Consulta(m_tipo));
        grdDatos->setDataSource(m_rs, std::make_shared<Recordatorios::Filas>(m_tipo));
        grdDatos->setAllowAddNew(true);
        grdDatos->setAllowDelete(true);
    });
    if (!abierta.siguio())
        return;
    AlistarGrilla();
    CargarTextos();
}

void frmMensajesEmail::AlistarGrilla()
{
    AtraparErrores(QStringLiteral("AlistarGrilla"), m_modulo, [&] {
        auto& cols = grdDatos->Columns();
        // The loops below index columns 0 to 4, so with fewer than five nothing is arranged.
        if (cols.Count() < 5)
            return;
        const bool email = m_tipo == Tipo::Email;
        const QStringList titulos = {QStringLiteral("Día"), QStringLiteral("Mes"), QStringLiteral("Año"),
                                     email ? QStringLiteral("Mensaje") : QStringLiteral("Comentarios"),
                                     QStringLiteral("Animal")};
        const QList<int> anchos = {1000, 1000, 1000, email ? 6000 : 2800, email ? 2800 : 2000};
        for (int i = 0; i < 5; ++i) {
            cols[i].setVisible(true);
            cols[i].setCaption(titulos[i]);
            cols[i].setWidth(anchos[i]);
        }
        // One list per date column, in column order. The years are built from today's year when
        // the window opens, so one left open past New Year keeps the list it started with.
        const QList<QList<QPair<int, QString>>> listas = {Recordatorios::Dias(), Recordatorios::Meses(),
                                                          Recordatorios::Anios(Reloj::Hoy().year())};
        for (int i = 0; i < 3; ++i) {
            GridValueItems& v = cols[i].ValueItems();
            // Emptied first so that a second run would not add the same entries twice.
            v.Clear();
            // Translation makes the cell show the text of an entry while the row keeps its number.
            v.setTranslate(true);
            v.setValidate(true);
            v.setPresentation(dbgComboBox);
            for (const auto& [valor, texto] : listas[i])
                v.Add(valor, texto);
        }
    });
}

void frmMensajesEmail::CargarTextos()
{
    AtraparErrores(QStringLiteral("CargarTextos"), m_modulo, [&] {
        const auto c = FarmHandles::farmConnection();
        if (!c)
            throw db::makeError(db::err::kInvalidObject);
        const auto datos = Recordatorios::LeerDatos(*c, m_tipo);
        // Matched by position and stopped at the shorter list: two pairs read for three boxes
        // would leave the third as it was.
        for (int i = 0; i < datos.size() && i < cajas.size(); ++i)
            cajas[i]->setText(datos[i].second);
    });
}

void frmMensajesEmail::cmdGuardar_Click()
{
    const bool hecho = AtraparErrores(QStringLiteral("cmdGuardar_Click"), m_modulo, [&] {
        const auto c = FarmHandles::farmConnection();
        if (!c)
            throw db::makeError(db::err::kInvalidObject);
        const QStringList& controles = Recordatorios::De(m_tipo).controles;
        QList<QPair<QString, QString>> valores;
        // Each box goes under the control name at its own index, with its text as typed: no
        // trimming, and an empty box is sent as an empty text.
        for (int i = 0; i < controles.size(); ++i)
            valores.append({controles[i], cajas[i]->text()});
        Recordatorios::GuardarDatos(c, m_tipo, valores);
    });
    // The notice waits for the outcome of the guarded step, so a save that threw does not reach it
    // from inside.
    if (hecho)
        Dialogos::MsgBox(QStringLiteral("Guardado exitoso"), Dialogos::vbOKOnly);
}

void frmMensajesEmail::antesDeFila(CancelArgs& a)
{
    // Column 3 is the message or comments column, the only one checked here; an empty answer
    // accepts the row, and any other is the text shown to the user.
    const QString mensaje = Recordatorios::ValidarFila(grdDatos->Columns()[3].Value().toString());
    if (mensaje.isEmpty())
        return;
    Dialogos::MsgBox(mensaje, Dialogos::vbOKOnly);
    // A nonzero Cancel refuses the update, so the row is not written.
    a.Cancel = 1;
}
