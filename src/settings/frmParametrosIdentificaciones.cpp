#include "settings/frmParametrosComun.h"
#include "core/CatalogoAjustes.h"
#include "core/basFunciones.h"

#include <QLocale>

QWidget* frmParametros::construirIdentificaciones()
{
    auto* w = new QWidget;
    m_grdTipos = new QTableWidget(0, 1, w);
    m_grdTipos->setObjectName(QStringLiteral("grdTipoIdentificacion"));
    m_grdTipos->setHorizontalHeaderLabels({QStringLiteral("Tipo Identificación")});
    m_grdTipos->setColumnWidth(0, basFunciones::twipsAPixeles(3000));
    // The heading stands as the program's grids put it, not centred.
    m_grdTipos->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(m_grdTipos, &QTableWidget::cellChanged, this, [this](int fila, int) { tipoEditado(fila); });
    m_cboTipo = new QComboBox(w);
    m_cboTipo->setObjectName(QStringLiteral("cboTipoIdentificacion"));
    m_cboAlterna = new QComboBox(w);
    m_cboAlterna->setObjectName(QStringLiteral("cboIdentificacionAlterna"));
    auto* aplicar = new QPushButton(QStringLiteral("Aplicar"), w);
    aplicar->setObjectName(QStringLiteral("cmdAplicarIdentificaciones"));
    connect(aplicar, &QPushButton::clicked, this, [this] {
        if (m_cboTipo->currentIndex() < 0) {
            Dialogos::MsgBox(QStringLiteral("Escoja la identificación principal."), Dialogos::vbOKOnly);
            return;
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        TiposIdentificacion::Aplicar(m_cboTipo->currentData().toLongLong(), m_cboAlterna->currentData());
        QApplication::restoreOverrideCursor();
    });
    m_chkPrefijos = new QCheckBox(QStringLiteral("Poner prefijo a identificaciones animales Ilvo"), w);
    m_chkPrefijos->setObjectName(QStringLiteral("chkIdPrefijos"));
    connect(m_chkPrefijos, &QCheckBox::clicked, this, [](bool marcado) { ParametrosRegistro::GuardarPonerPrefijos(marcado); });
    m_grdPrefijos = new DataGrid(w);
    m_grdPrefijos->setObjectName(QStringLiteral("grdPrefijRazas"));
    m_grdAnnos = new DataGrid(w);
    m_grdAnnos->setObjectName(QStringLiteral("grdAnnosLetras"));
    auto* editarRazas = new QPushButton(QStringLiteral("Editar Razas"), w);
    editarRazas->setObjectName(QStringLiteral("cmdEditarRazas"));
    connect(editarRazas, &QPushButton::clicked, this, &frmParametros::cmdEditarRazas_Click);

    auto* identificaciones = new QWidget;
    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(rotulo(QStringLiteral("Tipos de identificaciones disponibles")));
    izquierda->addWidget(m_grdTipos, 1);
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Identificación principal"), m_cboTipo);
    f->addRow(QStringLiteral("Identificación alterna:"), m_cboAlterna);
    f->addRow(aplicar);
    f->addRow(m_chkPrefijos);
    f->addRow(editarRazas);
    izquierda->addLayout(f);
    auto* derecha = new QVBoxLayout;
    derecha->addWidget(rotulo(QStringLiteral("Prefijos por razas de la Ilvo")));
    derecha->addWidget(m_grdPrefijos, 1);
    derecha->addWidget(rotulo(QStringLiteral("Letras por años de la Ilvo")));
    derecha->addWidget(m_grdAnnos, 1);
    auto* h = new QHBoxLayout(identificaciones);
    h->addLayout(izquierda, 1);
    h->addLayout(derecha, 1);

    // The breeds panel stands in the page's place while it is open.
    auto* razas = new QWidget;
    razas->setObjectName(QStringLiteral("picrazas"));
    m_grdRazas = new DataGrid(razas);
    m_grdRazas->setObjectName(QStringLiteral("grdRazas"));
    auto* regresar = new QPushButton(QStringLiteral("Regresar"), razas);
    regresar->setObjectName(QStringLiteral("cmdRegresarId"));
    connect(regresar, &QPushButton::clicked, this, &frmParametros::cmdRegresarId_Click);
    auto* vr = new QVBoxLayout(razas);
    vr->addWidget(rotulo(QStringLiteral("Razas disponibles")));
    vr->addWidget(m_grdRazas, 1);
    vr->addWidget(regresar, 0, Qt::AlignRight);

    m_panelesId = new QStackedWidget(w);
    m_panelesId->addWidget(identificaciones);
    m_panelesId->addWidget(razas);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(m_panelesId);
    return w;
}

void frmParametros::CargarPrefijosYLetras()
{
    // Each step under the routine's own trap: the handler's "go on" takes
    // the next one, "leave" ends the load there. The check box is read after
    // it, under its own.
    const std::function<void()> pasos[] = {
        [this] { vincular(m_grdPrefijos, ParametrosRegistro::AbrirPrefijos()); },
        [this] { vincular(m_grdAnnos, ParametrosRegistro::AbrirAnnos()); },
        [this] {
            DataGridColumns& p = m_grdPrefijos->Columns();
            if (p.Count() < 3)
                return;
            p[0].setCaption(QStringLiteral("Raza"));
            p[0].setWidth(1500);
            p[1].setCaption(QStringLiteral("Prefijo"));
            p[1].setWidth(1000);
            p[2].setVisible(false);
            CargarComboRazas(p[0].ValueItems());
        },
        [this] {
            DataGridColumns& a = m_grdAnnos->Columns();
            if (a.Count() < 3)
                return;
            a[0].setCaption(QStringLiteral("Año"));
            a[0].setWidth(1000);
            a[1].setCaption(QStringLiteral("Letra"));
            a[1].setWidth(1000);
            a[2].setVisible(false);
        },
    };
    for (const auto& paso : pasos)
        if (!AtraparErrores(QStringLiteral("CargarPrefijosYLetras"), kModulo, paso).siguio())
            break;
    AtraparErrores(QStringLiteral("CargarCheckPrefijos"), kModulo, [this] {
        const QVariant poner = ParametrosRegistro::PonerPrefijos();
        if (!poner.isNull())
            m_chkPrefijos->setChecked(poner.toString() == QLatin1String("1"));
    });
}

void frmParametros::CargarComboRazas(GridValueItems& razas)
{
    // The breed is chosen by name from the list; the cell keeps its number.
    // Told to leave a failed read, the list stays as it was.
    QList<QPair<qint64, QString>> leidas;
    if (!AtraparErrores(QStringLiteral("CargarComboRazas"), kModulo, [&] { leidas = ParametrosRegistro::Razas(); }).siguio())
        return;
    razas.Clear();
    razas.setTranslate(true);
    // In the order read (by name as stored); a name off the list is refused.
    razas.setPresentation(dbgComboBox);
    razas.setValidate(true);
    // A typed breed is taken only as listed, letter for letter.
    razas.setTextoExacto(true);
    for (const auto& r : leidas)
        razas.Add(r.first, r.second);
}

void frmParametros::cmdEditarRazas_Click()
{
    m_panelesId->setCurrentIndex(1);
    AtraparErrores(QStringLiteral("AlistarRazas"), kModulo, [&] {
        vincular(m_grdRazas, ParametrosRegistro::AbrirRazas());
        // Every field shows but the key; Modificado is the fourth.
        DataGridColumns& c = m_grdRazas->Columns();
        if (c.Count() >= 4) {
            c[0].setVisible(false);
            c[1].setCaption(QStringLiteral("Nombre"));
            c[1].setWidth(2500);
            c[2].setCaption(QStringLiteral("Nombre corto"));
            c[2].setWidth(1200);
        }
    });
}

void frmParametros::cmdRegresarId_Click()
{
    AtraparErrores(QStringLiteral("cmdRegresarId_Click"), kModulo, [&] {
        // A pending breed row is written first; a refused one keeps the panel.
        if (m_grdRazas->DataChanged() && !m_grdRazas->Update())
            return;
        CargarTiposIdentificacion();
        m_panelesId->setCurrentIndex(0);
    });
}

void frmParametros::CargarTiposIdentificacion()
{
    // The types are read under the tab's own trap: told to go on, the tab
    // loads with no types; told to leave, it stays as it was.
    std::shared_ptr<db::Connection> c;
    QList<TiposIdentificacion::Tipo> tipos;
    if (!AtraparErrores(QStringLiteral("CargarTiposIdentificacion"), kModulo, [&] {
             c = basFunciones::ConexionFinca();
             tipos = TiposIdentificacion::Listar(*c);
         }).siguio())
        return;
    m_cargandoTipos = true;
    m_grdTipos->setRowCount(0);
    m_grdTipos->setRowCount(int(tipos.size()) + 1);  // the last line takes a new type
    for (int i = 0; i < tipos.size(); ++i) {
        auto* item = new QTableWidgetItem(tipos[i].nombre);
        item->setData(Qt::UserRole, tipos[i].id);
        m_grdTipos->setItem(i, 0, item);
    }
    m_grdTipos->setItem(int(tipos.size()), 0, new QTableWidgetItem);
    m_cargandoTipos = false;
    // The main choice is a proposal until applied: each filling shows the
    // stored one. The stored choices are read under the combo's own trap:
    // told to go on or leave, the lists are filled with nothing chosen.
    QVariant principal;
    QVariant alterna = m_cboAlterna->count() ? m_cboAlterna->currentData() : QVariant();
    const bool leidas = AtraparErrores(QStringLiteral("CargarComboIdentificacion"), kModulo, [&] {
        if (!c)
            c = basFunciones::ConexionFinca();
        principal = CParametrosVarios::Texto(*c, ajustes::finca::TipoIdentificacion);
        if (!m_cboAlterna->count())
            alterna = CParametrosVarios::Texto(*c, ajustes::finca::IdentificacionAlterna);
    });
    QSignalBlocker b1(m_cboTipo), b2(m_cboAlterna);
    m_cboTipo->clear();
    m_cboAlterna->clear();
    m_cboAlterna->addItem(QString(), QVariant());
    for (const auto& t : tipos) {
        m_cboTipo->addItem(t.nombre, t.id);
        m_cboAlterna->addItem(t.nombre, t.id);
    }
    if (!leidas) {
        m_cboTipo->setCurrentIndex(-1);
        m_cboAlterna->setCurrentIndex(0);
        CargarPrefijosYLetras();
        return;
    }
    // The stored choice is compared as a number ("2.0" is type 2); the first
    // item that matches is chosen.
    auto elegir = [](QComboBox* cbo, const QVariant& v) {
        cbo->setCurrentIndex(-1);
        bool numero = false;
        const double guardado = QLocale::c().toDouble(v.toString().trimmed(), &numero);
        if (!numero)
            return;
        for (int i = 0; i < cbo->count(); ++i)
            if (!cbo->itemData(i).isNull() && double(cbo->itemData(i).toLongLong()) == guardado) {
                cbo->setCurrentIndex(i);
                return;
            }
    };
    elegir(m_cboTipo, principal);
    elegir(m_cboAlterna, alterna);
    if (m_cboAlterna->currentIndex() < 0)
        m_cboAlterna->setCurrentIndex(0);
    CargarPrefijosYLetras();
}

void frmParametros::tipoEditado(int fila)
{
    if (m_cargandoTipos)
        return;
    QTableWidgetItem* item = m_grdTipos->item(fila, 0);
    if (!item)
        return;
    const QVariant id = item->data(Qt::UserRole);
    if (id.isNull()) {
        if (basFunciones::Trim(item->text()).isEmpty())  // a row of blanks is no type
            return;
        TiposIdentificacion::Agregar(item->text());
    } else {
        TiposIdentificacion::Renombrar(id.toLongLong(), item->text());
    }
    // The list shows what the file holds: a refused edit comes back as it
    // was. The reload is the row's own: its failure is told under it.
    QTimer::singleShot(0, this, [this] {
        AtraparErrores(QStringLiteral("grdTipoIdentificacion_AfterUpdate"), kModulo, [this] { CargarTiposIdentificacion(); });
    });
}
