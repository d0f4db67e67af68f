#pragma once

// The chart component of the chart windows: series of six kinds on QtCharts, flat or in 3D.

#include "analysis/dati_grafico.h"

#include <QChartView>
#include <QList>

#include <vector>

class QAbstractAxis;
class QAbstractSeries;
class QCheckBox;
class QGraphicsSimpleTextItem;
class QLineSeries;
class QPrinter;
class QRadioButton;
class QScatterSeries;
class QVBoxLayout;
class QXYSeries;

namespace analysis::ui {

class SerieDipinta;

enum class FormaGrafico { Barre, Torta, Linea, BarreOrizzontali, Area, Punti };

/// What value marks show: the value, the percentage of the series total or the label.
enum class StileEtichette { Valore = 0, Percento = 1, Titolo = 2 };

/// One series as drawn.
struct SerieDisegno {
    SerieGrafico dati;
    quint32 fineGradiente = 0;  // 0x00BBGGRR; used when gradiente is set
    bool gradiente = false;
    double spostamento = 0;  // sideways shift of the bars, as a part of the bar width
};

/// The chart: every change rebuilds the drawing from the series handed in.
class GraficoQt : public QChartView {
    Q_OBJECT
public:
    GraficoQt(FormaGrafico forma, QWidget* parent = nullptr);

    void impostaTitolo(const QString& titolo);
    void impostaSerie(std::vector<SerieDisegno> serie);
    void impostaEtichette(bool visibili, StileEtichette stile);
    /// Series and marks together, drawn once.
    void imposta(std::vector<SerieDisegno> serie, bool etichette, StileEtichette stile);
    void impostaLegenda(bool visibile);
    void impostaSpessoreLinea(int spessore);
    /// The 3D view: a depth of percento (of the plot area's shorter side, halved) behind the
    /// bars, the area, the line and the points, and a rim under the pie. Off: drawn flat.
    void impostaTreD(bool attivo, int percento = 15);
    bool treD() const { return m_treD; }

    /// Past this many points bars, areas and unmarked pies are painted by one item per
    /// series instead of QtCharts' item per point: the same picture, far sooner.
    static constexpr int puntiDipinti = 200;
    /// Another threshold, for the tests that compare both ways of drawing.
    void impostaSogliaDipinti(int punti) { m_sogliaDipinti = punti; }

    FormaGrafico forma() const { return m_forma; }
    const std::vector<SerieDisegno>& serie() const { return m_serie; }
    bool etichetteVisibili() const { return m_etichette; }
    /// Texts of the value marks now drawn, series after series.
    QStringList testiEtichette() const;

    /// The chart as a picture of the view's size.
    QImage immagine();
    /// Saves the picture as a Windows bitmap.
    [[nodiscard]] bool salvaBmp(const QString& percorso);
    /// Prints the chart on one landscape page of the printer.
    void stampa(QPrinter& stampante);

private:
    void svuota();
    void ridisegna();
    void disegnaTorta(const SerieGrafico& s);
    /// The bars of one series on an axis of their own (asse), shifted by their position.
    QAbstractSeries* serieBarre(const SerieDisegno& sd, int n, int barreTotali, int posizione,
                                QAbstractAxis*& asse);
    QAbstractSeries* serieLinea(const SerieGrafico& s, int n, QLineSeries* ancora);
    /// The points of a line as squares lato pixels wide, each in its own colour.
    QScatterSeries* puntiQuadrati(const SerieGrafico& s, int lato);
    static void colora(QXYSeries* serie, const SerieGrafico& s);
    void aggiungiEtichette(const SerieGrafico& s, QAbstractSeries* serie, bool orizzontale);
    void aggiungiProfondita(QAbstractSeries* riferimento);
    void posizionaEtichette();
    QString testoEtichetta(const SerieGrafico& s, const PuntoGrafico& p) const;

    FormaGrafico m_forma;
    std::vector<SerieDisegno> m_serie;
    bool m_etichette = false;
    StileEtichette m_stile = StileEtichette::Valore;
    int m_spessore = 1;
    bool m_treD = false;
    int m_percento3D = 15;
    double m_finePunti = 0;  // end of the point axis, past the last point for the depth
    int m_sogliaDipinti = puntiDipinti;
    struct Etichetta {
        QGraphicsSimpleTextItem* testo;
        QAbstractSeries* serie;
        QPointF punto;
    };
    std::vector<Etichetta> m_testi;
    std::vector<SerieDipinta*> m_dipinti;  // children of the chart
};

/// The options row under a chart: labels and their kind, "3D", colours, legend.
struct OpzioniGrafico {
    QCheckBox* etichette = nullptr;
    QRadioButton* percento = nullptr;
    QRadioButton* valore = nullptr;
    QRadioButton* titolo = nullptr;
    QCheckBox* treD = nullptr;
    QCheckBox* colori = nullptr;  ///< nil without conColori
    QCheckBox* legenda = nullptr;

    /// Ticks the label options kept between chart windows; opzione as opzioneEtichette.
    void ripristinaEtichette(bool visibili, int opzione) const;
    /// The chosen label kind: 0 "valore", 1 "%", 2 "titolo".
    int opzioneEtichette() const;
    /// Shows the three kinds only while "Etichette" is ticked; tells whether it is.
    bool mostraTipiEtichette() const;
};

/// Appends the options row to principale; "valore" starts chosen.
OpzioniGrafico rigaOpzioniGrafico(QWidget* finestra, QVBoxLayout* principale, bool conColori);

}  // namespace analysis::ui
