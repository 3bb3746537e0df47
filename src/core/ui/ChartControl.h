#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include "core/ui/ServicioImpresion.h"
#include <deque>

QT_BEGIN_NAMESPACE
class QChart;
class QPrinter;
class QChartView;
class QAbstractSeries;
class QPointF;
class QXYSeries;
QT_END_NAMESPACE

// The chart control of the chart windows: a content (series of points,
// titles, legend, a two-axis diagram) that callers fill, drawn with Qt
// Charts when Actualizar() is called (or when the control is shown).
// The content is plain data, so what a caller draws can be checked without
// a screen.

enum class EstiloSerie {
    Linea,      // points joined by a line; markers optional
    Barra,      // bars over the categories
    Puntos,     // points only
    Torta,      // pie: one slice per point
};

struct PuntoGrafico {
    QVariant argumento;   // a category text or a number
    double valor = 0;
    QString tag;          // caller's text read back by hit-testing
};

struct SerieGrafico {
    QString nombre;
    EstiloSerie estilo = EstiloSerie::Linea;
    QColor color;                 // invalid: the palette's
    bool visible = true;
    bool marcadores = true;       // line markers
    bool etiquetasValor = false;  // value labels
    // A deque, so that a point or series handed out stays put while more
    // are added.
    std::deque<PuntoGrafico> puntos;
    // A least-squares line through this series' points is drawn too.
    bool lineaTendencia = false;

    PuntoGrafico& agregarPunto(const QVariant& argumento, double valor, const QString& tag = QString());
};

struct EjeGrafico {
    QString titulo;
    bool tituloVisible = true;
    bool rangoAutomatico = true;
    double minimo = 0;
    double maximo = 0;
    double espaciado = 0;         // distance between divisions; 0 automatic
    int anguloEtiquetas = 0;      // degrees
    int decimales = -1;           // -1 automatic
    bool etiquetasVisibles = true;
};

struct ContenidoGrafico {
    std::deque<SerieGrafico> series;
    QStringList titulos;
    bool leyendaVisible = true;
    EjeGrafico ejeX;
    EjeGrafico ejeY;

    // Adds a named series at the end and returns it.
    SerieGrafico& agregarSerie(const QString& nombre, EstiloSerie estilo = EstiloSerie::Linea);
    // The series at a position counted from 0; nullptr outside the range.
    SerieGrafico* serie(int posicion);
    SerieGrafico* serie(const QString& nombre);
    bool quitarSerie(int posicion);
    void quitarSeries();
    void quitarPuntos();
};

// What lies under a point of the control.
struct ElementoGrafico {
    int serie = -1;
    int punto = -1;
    QString nombreSerie;
    QString tag;
    double valor = 0;
    bool valido() const { return serie >= 0 && punto >= 0; }
};

class ChartControl : public QWidget {
    Q_OBJECT
public:
    explicit ChartControl(QWidget* parent = nullptr);
    ~ChartControl() override;

    ContenidoGrafico& Content() { return m_contenido; }
    const ContenidoGrafico& Content() const { return m_contenido; }

    // The control's own text (callers keep a key in it).
    QString Tag;

    // Colours as the callers give them: 255 red, 65280 green, 0xFF0000 blue.
    static QColor colorOle(qint64 ole);

    // Draws the content again.
    void Actualizar();

    // The point (or bar) under a position of the control.
    ElementoGrafico HitTest(const QPoint& posicion) const;
    // Where a point of a series is drawn, in the control's coordinates
    // (after Actualizar); a null point when it is not drawn.
    QPoint posicionPunto(int serie, int punto) const;

    // Printing asks for the printer through the print service, in a dialog
    // of that title and those options.
    bool Imprimir(bool preguntar = true, const QString& titulo = QStringLiteral("Imprimir gráfica"),
                  const Impresion::OpcionesImpresion& opciones = {});
    // PNG, JPEG or BMP by the file's extension; false when it was not written.
    bool GuardarImagen(const QString& archivo);
    QImage imagen();

    QChart* chart() const { return m_chart; }

signals:
    void DblClick();
    void MouseDown(const QPoint& posicion, const ElementoGrafico& elemento);
    void MouseMove(const QPoint& posicion, const ElementoGrafico& elemento);
    void MouseUp(const QPoint& posicion, const ElementoGrafico& elemento);

protected:
    void showEvent(QShowEvent* ev) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    struct Trazado;
    bool dibujarTorta();
    void dibujarBarras(Trazado& t);
    void agregarXY(Trazado& t, QXYSeries* xy, const SerieGrafico& s, int origen, const QList<QPointF>& pts);
    void dibujarLineas(Trazado& t);
    void dibujarTendencia(Trazado& t, const SerieGrafico& s, const QList<QPointF>& pts);

    struct Dibujada {
        QAbstractSeries* serie = nullptr;
        int origen = -1;           // index in the content
        QList<double> xs;          // x of each point as drawn
        bool barra = false;
        int conjunto = 0;          // bar set index
        int conjuntos = 1;
    };

    ContenidoGrafico m_contenido;
    QChartView* m_vista = nullptr;
    QChart* m_chart = nullptr;
    QList<Dibujada> m_dibujadas;
    bool m_sucio = true;
};
