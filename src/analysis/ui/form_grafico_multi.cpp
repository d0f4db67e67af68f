/*
 * Overlays several series as bars or lines in one GraficoQt for comparison. The series live in
 * m_dati: prepara clears it and reads the shared chart data file split into series of n points,
 * Aggiungi loads a saved analysis into that file and appends it, and Azzera empties it. Every
 * change goes through ridisegna, which rebuilds all series with their per-index offsets and
 * gradients. It hands them to the chart together with the current mark options in a single call.
 * Mark options are shared with the single-series window through statoGrafici.
 */
#include "analysis/ui/form_grafico_multi.h"

#include "analysis/ui/comuni.h"
#include "analysis/ui/form_grafico.h"
#include "analysis/ui/grafici.h"
#include "analysis/ui/grafico_qt.h"
#include "base/cartelle.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "report/scelta_file.h"
#include "shell/ui/contratto_finestra.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace analysis::ui {

namespace {

// Colours are 0x00BBGGRR. The palette gives the series that have no colour of their own.
constexpr std::array<quint32, 10> tavolozza = {0x00B4781F, 0x000E7FFF, 0x002CA02C, 0x002827D6,
                                               0x00BD6794, 0x004B568C, 0x00C277E3, 0x007F7F7F,
                                               0x0022BDBC, 0x00CFBE17};
// Bars take the first four palette entries and then six colours of their own. Lines keep the
// palette except for the third and fourth slots. The constructor picks one array per mode into
// m_dati.colori.
constexpr std::array<quint32, 10> coloriBarre = {
    tavolozza[0], tavolozza[1], tavolozza[2], tavolozza[3], 0x000080FF,
    0x00C08000,   0x00FF00FF,   0x00808000,   0x00800000,   0x00000080};
constexpr std::array<quint32, 10> coloriLinee = {
    tavolozza[0], tavolozza[1], 0x0000FF00,   0x00FF0000,   tavolozza[4],
    tavolozza[5], tavolozza[6], tavolozza[7], tavolozza[8], tavolozza[9]};
// The first four bars run from their colour to an end of their own; the others have none and
// stay in their colour.
constexpr std::array<quint32, 10> fineGradienti = {
    0x00A36644,     0x00359CF3,     0x00144CF1,     0x00A8974E,     coloriBarre[4],
    coloriBarre[5], coloriBarre[6], coloriBarre[7], coloriBarre[8], coloriBarre[9]};

}  // namespace

TFormGraficoMulti::TFormGraficoMulti(bool linee, QWidget* parent) : QDialog(parent), m_linee(linee)
{
    // The two modes have different object names, and each name is also handed to
    // ContrattoFinestra.
    const QString nome = linee ? u"FormGtli"_s : u"FormGtot"_s;
    setObjectName(nome);
    setWindowTitle(u"Grafico multi barre"_s);
    setWindowFlags(Qt::Window | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    new shell::ui::ContrattoFinestra(this, nome,
                                     shell::ui::ContrattoFinestra::Tipo::Ridimensionabile);
    resize(622, 341 + 62);
    // Set in m_dati before any read, since prepara and Aggiungi pass m_dati whole to
    // LeggiDatiGraficoMulti.
    m_dati.lunghezzaTitolo = linee ? 10 : 100;
    m_dati.colori = linee ? coloriLinee : coloriBarre;

    auto* principale = new QVBoxLayout(this);
    principale->setContentsMargins(0, 0, 0, 0);
    principale->setSpacing(0);
    // Lines mode uses the Linea shape; every other case uses Barre.
    m_grafico = new GraficoQt(linee ? FormaGrafico::Linea : FormaGrafico::Barre, this);
    m_grafico->impostaTitolo(u"Analisi Dati"_s);
    principale->addWidget(m_grafico, 1);

    // No handler is connected for a colours check here; the series colours come from the fixed
    // tables above.
    m_opzioni = rigaOpzioniGrafico(this, principale, false);
    // The depth comes from percentoTreD: 30 for bars, 15 for lines. The same value is passed again
    // on every 3D toggle.
    m_grafico->impostaTreD(m_opzioni.treD->isChecked(), percentoTreD());

    auto* pannello = new shell::ui::PannelloPulsanti(this);
    QHBoxLayout* riga = pannello->righe();
    QPushButton* immagine = pulsante(this, riga, u"Button_SvImm"_s, u"Immagine"_s,
                                     u"Consente di salvare l'immagine del grafico"_s);
    QPushButton* aggiungi = pulsante(this, riga, u"BitBtn4"_s, u"Aggiungi"_s,
                                     u"Carica i dati di una precedente analisi"_s);
    QPushButton* azzera = pulsante(this, riga, u"BitBtn3"_s, u"Azzera"_s,
                                   u"Annulla gli eventuali grafici visualizzati"_s);
    QPushButton* stampa = pulsante(this, riga, u"BitBtn1"_s, u"Stampa"_s);
    QPushButton* chiudi = pulsante(this, riga, u"BitBtn2"_s, u"Chiudi"_s);
    principale->addWidget(pannello);

    connect(m_opzioni.etichette, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    for (QRadioButton* r : {m_opzioni.percento, m_opzioni.valore, m_opzioni.titolo})
        connect(r, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
    connect(m_opzioni.treD, &QCheckBox::clicked, this, [this] { CheckBox2Click(); });
    // Here the legend is CheckBox3, while the single-series window uses CheckBox4.
    connect(m_opzioni.legenda, &QCheckBox::clicked, this, [this] { CheckBox3Click(); });
    connect(immagine, &QPushButton::clicked, this, [this] { Button_SvImmClick(); });
    connect(aggiungi, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(azzera, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(stampa, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(chiudi, &QPushButton::clicked, this, &QDialog::reject);
}

// The steps run in order: clear, first read with true and n, restore the mark options, then one
// ridisegna. The read's result only decides the title; ridisegna runs either way and draws
// whatever m_dati then holds.
void TFormGraficoMulti::prepara(int n)
{
    m_dati.Azzera();
    // Without a file the chart keeps its designed title.
    if (LeggiDatiGraficoMulti(m_dati, base::PercorsoDGrafico(), true, n))
        m_grafico->impostaTitolo(m_dati.titolo);
    const StatoGrafici& s = statoGrafici();
    m_opzioni.ripristinaEtichette(s.EtichetteGraficoOk, s.StileEtichetteGrafico);
    ridisegna();
    setWindowTitle(base::AggiungiPrefissoTitolo(windowTitle()));
}

void TFormGraficoMulti::salvaOpzioni() const
{
    StatoGrafici& s = statoGrafici();
    s.EtichetteGraficoOk = m_opzioni.etichette->isChecked();
    s.StileEtichetteGrafico = m_opzioni.opzioneEtichette();
}

void TFormGraficoMulti::ridisegna()
{
    std::vector<SerieDisegno> serie;
    // Only the first aperte series are drawn; entries beyond it in m_dati.serie are ignored.
    for (int i = 0; i < m_dati.aperte; ++i) {
        SerieDisegno s;
        s.dati = m_dati.serie[i];
        if (!m_linee) {
            // Bars overlap in steps: each later series a twentieth of the bar width less to the
            // right.
            s.spostamento = (45 - 5 * i) / 100.0;
            // A series with negative values loses its gradient. Lines set none of these three
            // fields.
            s.gradiente = !s.dati.negativi;
            s.fineGradiente = fineGradienti[i];
        }
        serie.push_back(std::move(s));
    }
    const bool visibili = m_opzioni.mostraTipiEtichette();
    const int opzione = m_opzioni.opzioneEtichette();
    // One call replaces all series and applies the marks, so the mark handlers below also rebuild
    // every series.
    m_grafico->imposta(std::move(serie), visibili, stileDaOpzione(opzione));
}

void TFormGraficoMulti::CheckBox1Click()
{
    ridisegna();
}

void TFormGraficoMulti::RadioButton1Click()
{
    ridisegna();
}

void TFormGraficoMulti::CheckBox2Click()
{
    // As in the single-series window, only lines change thickness: 1 with 3D, 3 without.
    if (m_linee)
        m_grafico->impostaSpessoreLinea(m_opzioni.treD->isChecked() ? 1 : 3);
    m_grafico->impostaTreD(m_opzioni.treD->isChecked(), percentoTreD());
}

void TFormGraficoMulti::CheckBox3Click()
{
    m_grafico->impostaLegenda(m_opzioni.legenda->isChecked());
}

void TFormGraficoMulti::BitBtn1Click()
{
    QPrinter stampante(QPrinter::HighResolution);
    stampante.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialogo(&stampante, this);
    dialogo.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (dialogo.exec() == QDialog::Accepted)
        m_grafico->stampa(stampante);
}

// Empties the series and redraws; the chart title is left as it was.
void TFormGraficoMulti::BitBtn3Click()
{
    m_dati.Azzera();
    ridisegna();
}

// The file dialog is called directly here rather than through a shared helper, with its own title;
// no extension is forced.
void TFormGraficoMulti::BitBtn4Click()
{
    const auto& dialogo = report::serviziFile().dialogoFile;
    if (!dialogo)
        return;
    report::RichiestaFile r;
    r.titolo = u"Dati Analisi da confrontare"_s;
    r.cartella = base::cartelle().CartellaDatiSys;
    r.filtro = u"Analisi|*.das"_s;
    const QString scelto = dialogo(r);
    if (scelto.isEmpty())
        return;
    // A file not loaded adds no series: the old data again would look like the file's.
    if (!CaricaDatiGrafico(scelto, base::PercorsoDGrafico()))
        return;
    (void)LeggiDatiGraficoMulti(m_dati, base::PercorsoDGrafico(), false, 0);
    ridisegna();
}

void TFormGraficoMulti::Button_SvImmClick()
{
    salvaImmagineGrafico(this, m_grafico);
}

}  // namespace analysis::ui
