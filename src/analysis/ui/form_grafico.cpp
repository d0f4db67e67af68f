/*
 * Shows one chart series in one of six shapes, reads its points from the shared chart data file,
 * and lets the user restyle, print, save or reload them. The constructor takes the names, titles
 * and size for its shape from a static table. It then lays out the GraficoQt widget, the option
 * row and a button panel, and connects each control to a handler. prepara must run after
 * construction: it restores the mark options kept in statoGrafici, applies them, then reads the
 * data. salvaOpzioni writes those options back so a later window can restore them.
 */
#include "analysis/ui/form_grafico.h"

#include "analysis/dati_grafico.h"
#include "analysis/ui/comuni.h"
#include "analysis/ui/grafici.h"
#include "analysis/ui/grafico_qt.h"
#include "base/cartelle.h"
#include "base/messaggi.h"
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
#include <QShortcut>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace analysis::ui {

namespace {

constexpr quint32 fineGradiente = 0x00A36644;  // RGB (68, 102, 163)

// One row of the per-shape table. nome is both the object name and the name given to
// ContrattoFinestra. titolo is the window title, and titoloIniziale is the chart title shown until
// a data file supplies one. dimensione is the base size, to which the constructor adds 62 pixels
// of height.
struct Variante {
    FormaGrafico forma;
    const char16_t* nome;
    const char16_t* titolo;
    const char16_t* titoloIniziale;
    QSize dimensione;
};

// Linear search over the table. A shape that is not listed gets the first (bar) row, so the caller
// always receives a valid reference.
const Variante& variante(FormaGrafico forma)
{
    // A function-local static, built on first use, so the references handed out stay valid for the
    // whole program.
    static const Variante varianti[] = {
        {FormaGrafico::Barre, u"FormGbar", u"Grafico a barre", u"Analisi Dati", {622, 341}},
        {FormaGrafico::Torta, u"FormGcir", u"Grafico circolare", u"TChart", {622, 341}},
        {FormaGrafico::Linea, u"FormGlin", u"Grafico Lineare", u"TChart", {622, 341}},
        {FormaGrafico::BarreOrizzontali,
         u"FormGorz",
         u"Grafico orizzontale",
         u"TChart",
         {622, 341}},
        {FormaGrafico::Area, u"FormGvol", u"Grafico Volumetrico", u"TChart", {624, 331}},
        {FormaGrafico::Punti, u"FormGpun", u"Grafico a Punti", u"TChart", {622, 341}},
    };
    for (const Variante& v : varianti)
        if (v.forma == forma)
            return v;
    return varianti[0];
}

// Returns an empty string when no file dialog service is registered; callers treat an empty result
// as nothing chosen. Every request starts in CartellaDatiSys, and the filter uses the
// "label|pattern" form the service receives.
QString scegliFile(const QString& titolo, const QString& filtro, bool salva)
{
    const auto& dialogo = report::serviziFile().dialogoFile;
    if (!dialogo)
        return {};
    report::RichiestaFile r;
    r.titolo = titolo;
    r.cartella = base::cartelle().CartellaDatiSys;
    r.filtro = filtro;
    r.salva = salva;
    return dialogo(r);
}

}  // namespace

// Maps the radio index to a style: 1 gives Percento, 2 gives Titolo, and any other value (0 or out
// of range) gives Valore.
StileEtichette stileDaOpzione(int opzione)
{
    if (opzione == 1)
        return StileEtichette::Percento;
    if (opzione == 2)
        return StileEtichette::Titolo;
    return StileEtichette::Valore;
}

// Used by both chart dialogs. The chosen name is forced to .bmp before the overwrite check, so
// "grafico.png" is checked and saved as "grafico.bmp". Cancelling or refusing the overwrite
// returns silently; only a failed write shows an error.
void salvaImmagineGrafico(QWidget* finestra, GraficoQt* grafico)
{
    Q_UNUSED(finestra);
    const QString scelto = scegliFile(u"Immagine Analisi Statistica"_s, u"Immagini|*.bmp"_s, true);
    if (scelto.isEmpty())
        return;
    const QString nome = base::CambiaEstensione(scelto, u"bmp"_s);
    if (!base::ConfermaRiscrittura(nome))
        return;
    if (!grafico->salvaBmp(nome))
        base::ErroreTrPiu(u"Impossibile salvare il file "_s, nome);
}

TFormGrafico::TFormGrafico(FormaGrafico forma, QWidget* parent) : QDialog(parent), m_forma(forma)
{
    const Variante& v = variante(forma);
    const QString nome = QString::fromUtf16(v.nome);
    setObjectName(nome);
    setWindowTitle(QString::fromUtf16(v.titolo));
    setWindowFlags(Qt::Window | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    new shell::ui::ContrattoFinestra(this, nome,
                                     shell::ui::ContrattoFinestra::Tipo::Ridimensionabile);
    // Table size plus 62 pixels of height; a bar window opens at 622×403.
    resize(v.dimensione.width(), v.dimensione.height() + 62);
    m_titoloIniziale = QString::fromUtf16(v.titoloIniziale);

    auto* principale = new QVBoxLayout(this);
    principale->setContentsMargins(0, 0, 0, 0);
    principale->setSpacing(0);
    // The chart starts with the table's title; LeggiDatiGrafico replaces it only when the file
    // reads successfully.
    m_grafico = new GraficoQt(forma, this);
    m_grafico->impostaTitolo(m_titoloIniziale);
    principale->addWidget(m_grafico, 1);

    m_opzioni = rigaOpzioniGrafico(this, principale, true);
    // Syncs the chart with the 3D check's initial state so they agree before any click.
    m_grafico->impostaTreD(m_opzioni.treD->isChecked());

    auto* pannello = new shell::ui::PannelloPulsanti(this);
    QHBoxLayout* riga = pannello->righe();
    QPushButton* immagine = pulsante(this, riga, u"Button_SvImm"_s, u"Immagine"_s,
                                     u"Consente di salvare l'immagine del grafico"_s);
    QPushButton* apri =
        pulsante(this, riga, u"BitBtn4"_s, u"Apri"_s, u"Carica i dati di una precedente analisi"_s);
    QPushButton* salva =
        pulsante(this, riga, u"BitBtn3"_s, u"Salva"_s, u"Salva i dati dell'analisi"_s);
    QPushButton* stampa = pulsante(this, riga, u"BitBtn1"_s, u"Stampa"_s);
    QPushButton* chiudi = pulsante(this, riga, u"BitBtn2"_s, u"Chiudi"_s);
    principale->addWidget(pannello);

    // Each control reaches its handler through a lambda; Chiudi is tied to reject, so exec returns
    // Rejected.
    connect(m_opzioni.etichette, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    for (QRadioButton* r : {m_opzioni.percento, m_opzioni.valore, m_opzioni.titolo})
        connect(r, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
    connect(m_opzioni.treD, &QCheckBox::clicked, this, [this] { CheckBox2Click(); });
    connect(m_opzioni.colori, &QCheckBox::clicked, this, [this] { CheckBox3Click(); });
    connect(m_opzioni.legenda, &QCheckBox::clicked, this, [this] { CheckBox4Click(); });
    connect(immagine, &QPushButton::clicked, this, [this] { Button_SvImmClick(); });
    connect(apri, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(salva, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(stampa, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(chiudi, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormGrafico::prepara()
{
    const StatoGrafici& s = statoGrafici();
    // Puts the shared check and style back into the controls before aggiornaEtichette reads them.
    m_opzioni.ripristinaEtichette(s.EtichetteGraficoOk, s.StileEtichetteGrafico);
    // The marks first, while the chart is still empty: the points are then drawn once.
    aggiornaEtichette();
    LeggiDatiGrafico();
    setWindowTitle(base::AggiungiPrefissoTitolo(windowTitle()));
}

// Stores the check state and the raw radio index (not the StileEtichette value); prepara feeds
// both back through ripristinaEtichette.
void TFormGrafico::salvaOpzioni() const
{
    StatoGrafici& s = statoGrafici();
    s.EtichetteGraficoOk = m_opzioni.etichette->isChecked();
    s.StileEtichetteGrafico = m_opzioni.opzioneEtichette();
}

// The colori check is passed to the reader, so a change of colours needs a full reread. When the
// read fails, the chart keeps its current title and gets one series with default-constructed data
// in place of the old one.
void TFormGrafico::LeggiDatiGrafico()
{
    const std::optional<DatiGrafico> dati =
        analysis::LeggiDatiGrafico(base::PercorsoDGrafico(), m_opzioni.colori->isChecked());
    SerieDisegno s;
    if (dati) {
        m_grafico->impostaTitolo(dati->titolo);
        s.dati = dati->serie;
    }
    // Negative bars lose the gradient; the horizontal bars always keep it.
    s.gradiente = m_forma == FormaGrafico::BarreOrizzontali ||
                  (m_forma == FormaGrafico::Barre && !s.dati.negativi);
    s.fineGradiente = fineGradiente;
    // Always exactly one series, replacing whatever the chart held.
    m_grafico->impostaSerie({s});
}

// Pushes visibility and style to the chart together; the Etichette check and all three radio
// buttons end up here.
void TFormGrafico::aggiornaEtichette()
{
    const bool visibili = m_opzioni.mostraTipiEtichette();
    const int opzione = m_opzioni.opzioneEtichette();
    m_grafico->impostaEtichette(visibili, stileDaOpzione(opzione));
}

void TFormGrafico::CheckBox1Click()
{
    aggiornaEtichette();
}

void TFormGrafico::RadioButton1Click()
{
    aggiornaEtichette();
}

void TFormGrafico::CheckBox2Click()
{
    // The line gets thicker without the 3D depth.
    if (m_forma == FormaGrafico::Linea)
        m_grafico->impostaSpessoreLinea(m_opzioni.treD->isChecked() ? 1 : 3);
    m_grafico->impostaTreD(m_opzioni.treD->isChecked());
}

// Colours come from the reader, not from the chart, so the whole file is read again. Any change
// made to the file since the window opened shows up as well.
void TFormGrafico::CheckBox3Click()
{
    LeggiDatiGrafico();
}

void TFormGrafico::CheckBox4Click()
{
    m_grafico->impostaLegenda(m_opzioni.legenda->isChecked());
}

// The printer is high-resolution and landscape, and the dialog offers printing to file. The
// printer lives on the stack, so stampa must finish with it before this returns; cancelling leaves
// the chart untouched.
void TFormGrafico::BitBtn1Click()
{
    QPrinter stampante(QPrinter::HighResolution);
    stampante.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialogo(&stampante, this);
    dialogo.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (dialogo.exec() == QDialog::Accepted)
        m_grafico->stampa(stampante);
}

// The .das extension is forced before the overwrite check. The result of SalvaDatiGrafico is
// discarded, so a failed save shows no message here.
void TFormGrafico::BitBtn3Click()
{
    const QString scelto = scegliFile(u"Dati Analisi Statistica"_s, u"Analisi|*.das"_s, true);
    if (scelto.isEmpty())
        return;
    const QString nome = base::CambiaEstensione(scelto, u"das"_s);
    if (!base::ConfermaRiscrittura(nome))
        return;
    (void)SalvaDatiGrafico(base::PercorsoDGrafico(), nome);
}

// Loading writes the chosen file into the shared chart data path, and the chart rereads only when
// that succeeds. A failed load keeps the current picture. Unlike saving, no extension is forced.
void TFormGrafico::BitBtn4Click()
{
    const QString scelto = scegliFile(u"Dati Analisi Statistica"_s, u"Analisi|*.das"_s, false);
    if (scelto.isEmpty())
        return;
    if (CaricaDatiGrafico(scelto, base::PercorsoDGrafico()))
        LeggiDatiGrafico();
}

void TFormGrafico::Button_SvImmClick()
{
    salvaImmagineGrafico(this, m_grafico);
}

}  // namespace analysis::ui
