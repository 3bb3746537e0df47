#include "settings/frmParametrosComun.h"

QWidget* frmParametros::construirValorizacion()
{
    auto* w = new QWidget;
    auto* metodo = new QGroupBox(QStringLiteral("Método de valorización"), w);
    metodo->setObjectName(QStringLiteral("Frame7"));
    m_optEdad = new QRadioButton(QStringLiteral("Por edad"), metodo);
    m_optEdad->setObjectName(QStringLiteral("OptEdad"));
    m_optKilo = new QRadioButton(QStringLiteral("Por Kg."), metodo);
    m_optKilo->setObjectName(QStringLiteral("OptKilo"));
    auto* hm = new QHBoxLayout(metodo);
    hm->addWidget(m_optEdad);
    hm->addWidget(m_optKilo);
    // Only the farmer's choice stores the method; the load selects without storing.
    connect(m_optEdad, &QRadioButton::clicked, this, [this] { metodoElegido(false); });
    connect(m_optKilo, &QRadioButton::clicked, this, [this] { metodoElegido(true); });

    m_tabSexo = new QTabBar(w);
    m_tabSexo->setObjectName(QStringLiteral("tabSexo"));
    m_tabSexo->addTab(QStringLiteral("Macho"));
    m_tabSexo->setTabData(0, QStringLiteral("Macho"));
    m_tabSexo->addTab(QStringLiteral("Hembra"));
    m_tabSexo->setTabData(1, QStringLiteral("Hembra"));
    connect(m_tabSexo, &QTabBar::currentChanged, this, [this] {
        AtraparErrores(QStringLiteral("tabSexo_Click"), kModulo, [&] { AlistaValorizacion(hembraSeleccionada()); });
    });

    m_dtpValorizacion = new CajaFecha(w);
    m_dtpValorizacion->setObjectName(QStringLiteral("dtpValorizacion"));
    m_dtpValorizacion->setCalendarPopup(true);
    m_dtpValorizacion->installEventFilter(this);
    connect(m_dtpValorizacion, &CajaFecha::editingFinished, this, [this] {
        AtraparErrores(QStringLiteral("dtpValorizacion_LostFocus"), kModulo, [&] {
            // A future date is set back to today before the farmer is told.
            if (const QDate dia = m_dtpValorizacion->date(); dia > Reloj::Hoy()) {
                {
                    QSignalBlocker b(m_dtpValorizacion);
                    m_dtpValorizacion->setDate(Reloj::Hoy());
                }
                ParametrosValorizacion::ValidarFecha(dia);
                return;
            }
            abrirTablasValor();
            AlistaValorizacion(hembraSeleccionada());
        });
    });

    m_grdValoriza = new DataGrid(w);
    m_grdValoriza->setObjectName(QStringLiteral("grdValoriza"));
    connect(m_grdValoriza, &DataGrid::BeforeUpdate, this, &frmParametros::grdValoriza_BeforeUpdate);
    // The row check tells its own refusals; a cell or row the grid cannot
    // store stays as typed, unwritten, without a message of the grid's.
    connect(m_grdValoriza, &DataGrid::Error, this, [](DataErrorArgs& a) { a.Response = 0; });

    m_txtEdadSalvamento = caja(w, QStringLiteral("txtEdadSalvamento"));
    m_txtValorSalvamento = caja(w, QStringLiteral("txtValorSalvamento"));
    auto* cmdSubirExcel = new QPushButton(QStringLiteral("Subir datos excel"), w);
    cmdSubirExcel->setObjectName(QStringLiteral("cmdSubirExcel"));
    connect(cmdSubirExcel, &QPushButton::clicked, this, [this] {
        if (SubirExcel())
            SubirExcel()(this);
        else
            Dialogos::MsgBox(kNoDisponible, Dialogos::vbOKOnly | Dialogos::vbInformation);
    });
    m_chart = new ChartControl(w);
    m_chart->setObjectName(QStringLiteral("ChartValor"));
    m_chart->setMinimumSize(300, 220);

    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(metodo);
    auto* fecha = new QHBoxLayout;
    fecha->addWidget(rotulo(QStringLiteral("Fecha final:")));
    fecha->addWidget(m_dtpValorizacion);
    fecha->addStretch();
    izquierda->addLayout(fecha);
    izquierda->addWidget(m_tabSexo);
    izquierda->addWidget(m_grdValoriza, 1);
    auto* salv = new QFormLayout;
    salv->addRow(QStringLiteral("Edad salvamento (Meses):"), m_txtEdadSalvamento);
    salv->addRow(QStringLiteral("Valor salvamento:"), m_txtValorSalvamento);
    izquierda->addLayout(salv);
    izquierda->addWidget(cmdSubirExcel, 0, Qt::AlignLeft);
    auto* h = new QHBoxLayout(w);
    h->addLayout(izquierda, 1);
    h->addWidget(m_chart, 1);
    return w;
}

bool frmParametros::hembraSeleccionada() const
{
    return m_tabSexo->tabData(m_tabSexo->currentIndex()).toString() == QLatin1String("Hembra");
}

// The four working sets: male per kg, female per kg, male by age, female by
// age. Each is a step of its own trap: "go on" opens the next (the failed one
// left empty, never the table of another date), "leave" ends there.
void frmParametros::abrirTablasValor()
{
    const QDate d = m_dtpValorizacion->date();
    static const struct {
        bool hembra, porKilo;
    } kTablas[] = {{false, true}, {true, true}, {false, false}, {true, false}};
    for (int i = 0; i < 4; ++i) {
        m_tablas[i].reset();
        if (!AtraparErrores(QStringLiteral("CargarRecordSets"), kModulo, [&] {
                 m_tablas[i] = ParametrosValorizacion::AbrirTabla(kTablas[i].hembra, kTablas[i].porKilo, d);
             }).siguio())
            break;
    }
}

void frmParametros::AlistaValorizacion(bool hembra)
{
    // Its own trap, step by step: the salvage boxes, the table shown, then
    // its chart, which traps its own failures.
    const std::function<void()> pasos[] = {
        [this] {
            m_txtEdadSalvamento->setText(ParametrosValorizacion::EdadSalvamento());
            m_txtValorSalvamento->setText(ParametrosValorizacion::ValorSalvamento());
        },
        [this, hembra] {
            const int i = (m_optKilo->isChecked() ? 0 : 2) + (hembra ? 1 : 0);
            vincular(m_grdValoriza, m_tablas[i]);
        },
    };
    bool seguir = true;
    for (const auto& paso : pasos)
        if (!(seguir = AtraparErrores(QStringLiteral("AlistaValorizacion"), kModulo, paso).siguio()))
            break;
    if (seguir)
        AtraparErrores(QStringLiteral("GraficaValor"), kModulo, [this] { GraficaValor(); });
    AlistaRejillaValor();
}

void frmParametros::AlistaRejillaValor()
{
    struct Col {
        const char* caption;
        const char* formato;
        bool visible;
        int ancho;
    };
    static const Col kCols[] = {{"Fecha", "dd-MMM-yyyy", true, 1000}, {"Edad (Meses)", "", true, 700},
                                {"Valor", "Currency", true, 1500},    {"Sexo", "", false, 1000},
                                {"Por Kilo", "", false, 1000},        {"Modificado", "dd-MMM-yyyy", false, 1000},
                                {"Guid", "", false, 1000}};
    DataGridColumns& cols = m_grdValoriza->Columns();
    for (int i = 0; i < cols.Count() && i < 7; ++i) {
        cols[i].setCaption(QString::fromUtf8(kCols[i].caption));
        cols[i].setNumberFormat(QString::fromLatin1(kCols[i].formato));
        cols[i].setVisible(kCols[i].visible);
        cols[i].setWidth(kCols[i].ancho);
    }
}

// The chart of the table shown: value against age; a per-kilogram table is
// charted against age too ("Valor por Kg.").
void frmParametros::GraficaValor()
{
    ContenidoGrafico& c = m_chart->Content();
    c.quitarSeries();
    c.leyendaVisible = false;
    auto rs = m_grdValoriza->DataSource();
    // A table with rows has its series, even when no row gives a point;
    // leaving while the points are read ends the drawing there.
    if (rs && rs->rowCount() > 0) {
        bool dejado = false;
        const auto puntos = ParametrosValorizacion::Serie(*rs, QStringLiteral("Edad"), &dejado);
        SerieGrafico& s = c.agregarSerie(QString(), EstiloSerie::Linea);
        for (const auto& p : puntos)
            s.agregarPunto(p.x, p.valor);
        if (dejado) {
            m_chart->Actualizar();
            return;
        }
        s.etiquetasValor = false;
        c.ejeY.titulo = m_optKilo->isChecked() ? QStringLiteral("Valor por Kg.") : QStringLiteral("Valor por Edad");
        c.ejeX.titulo = QStringLiteral("Edad");
        c.ejeX.anguloEtiquetas = 270;
        c.ejeY.decimales = 0;
    }
    m_chart->Actualizar();
}

void frmParametros::metodoElegido(bool porKilo)
{
    // The method's row first: going on past a failed write still shows the
    // chosen table, leaving ends the choice there.
    const QString rutina = porKilo ? QStringLiteral("OptKilo_Click") : QStringLiteral("OptEdad_Click");
    if (!AtraparErrores(rutina, kModulo, [&] { ParametrosValorizacion::EscribirMetodo(porKilo); }).siguio())
        return;
    AtraparErrores(rutina, kModulo, [&] {
        const int i = (porKilo ? 0 : 2) + (hembraSeleccionada() ? 1 : 0);
        vincular(m_grdValoriza, m_tablas[i]);
        AlistaRejillaValor();
    });
}

void frmParametros::grdValoriza_BeforeUpdate(CancelArgs& a)
{
    DataGrid* g = m_grdValoriza;
    const int fila = g->Row();
    const int columna = ParametrosValorizacion::ValidarFila(g->cellValue(fila, 0), g->cellValue(fila, 1), g->cellValue(fila, 2));
    // The owner checks the row again and fixes its sex and method; this
    // check puts the cursor on the failing cell first.
    if (columna >= 0) {
        a.Cancel = 1;
        g->setCol(columna);
    }
}

std::function<void(QWidget*)>& frmParametros::SubirExcel()
{
    static std::function<void(QWidget*)> f;
    return f;
}
