/*
 * Shows the list of saved configurations, for choosing a name (select mode) or naming a new one
 * (save mode); the mode comes from SalvataggioConfigurazioneOk in the shared StatoConfigurazioni.
 * The constructor builds a list tab, a parameters tab and a two-row command panel, presets them
 * from the request and the stored ultima() settings, then sizes the window. The search box refills
 * the list through report::ElencoConfigurazioni, and every change of name, selection or option
 * asks report::AggiornaComandi which commands to show. Closing stores an outcome in the shared
 * state: 1 confirm, 0 cancel, 2 load. installaFinestraConfigurazioni registers a callable that
 * runs the dialog modally and saves its display options.
 */
#include "report/ui/form_scnfil.h"

#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/traduzione.h"
#include "base/ultima.h"
#include "report/controlli.h"
#include "report/ui/controlli_ui.h"
#include "shell/ui/contratto_finestra.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace report::ui {

namespace {

QString traduci(const QString& testo)
{
    return base::TraduciFrase(testo);
}

// Creates a named tool button; only the tooltip is translated, not the button text.
QToolButton* pulsanteStrumento(const QString& nome, const QString& testo,
                               const QString& suggerimento, QWidget* padre)
{
    auto* b = new QToolButton(padre);
    b->setObjectName(nome);
    b->setText(testo);
    b->setToolTip(traduci(suggerimento));
    return b;
}

}  // namespace

TFormScNfil::TFormScNfil(const RichiestaConfigurazioni& richiesta, QWidget* parent)
    : QDialog(parent)
{
    const StatoConfigurazioni& s = statoConfigurazioni();
    // Read once; it decides the mode for the whole constructor.
    const bool salva = s.SalvataggioConfigurazioneOk;
    setObjectName(u"FormScNfil"_s);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    new shell::ui::ContrattoFinestra(this, u"FormScNfil"_s,
                                     shell::ui::ContrattoFinestra::Tipo::Fissa);

    m_pageControl1 = new QTabWidget(this);
    m_pageControl1->setObjectName(u"PageControl1"_s);
    auto* tabSheet1 = new QWidget;
    tabSheet1->setObjectName(u"TabSheet1"_s);
    m_groupBox1 = new QGroupBox(traduci(u" Nome "_s), tabSheet1);
    m_groupBox1->setObjectName(u"GroupBox1"_s);
    m_edit1 = new QLineEdit(m_groupBox1);
    m_edit1->setObjectName(u"Edit1"_s);
    m_buttonUltm =
        pulsanteStrumento(u"Button_Ultm"_s, u"..."_s,
                          u"Consente di incollare l'ultimo nome selezionato"_s, m_groupBox1);
    auto* rigaNome = new QHBoxLayout(m_groupBox1);
    rigaNome->addWidget(m_edit1, 1);
    rigaNome->addWidget(m_buttonUltm);
    m_listBox1 = new QListWidget(tabSheet1);
    m_listBox1->setObjectName(u"ListBox1"_s);
    auto* colonna1 = new QVBoxLayout(tabSheet1);
    colonna1->addWidget(m_groupBox1);
    colonna1->addWidget(m_listBox1, 1);
    m_pageControl1->addTab(tabSheet1, traduci(u" Elenco "_s));

    auto* tabSheet2 = new QWidget;
    tabSheet2->setObjectName(u"TabSheet2"_s);
    m_checkBox1 = new QCheckBox(traduci(u"chiedere conferma ad ogni cancellazione"_s), tabSheet2);
    m_checkBox1->setObjectName(u"CheckBox1"_s);
    // Asking for confirmation before each deletion is on by default.
    m_checkBox1->setChecked(true);
    m_checkBox2 = new QCheckBox(
        traduci(u"Cancellare la riga evidenziata e tutte le righe precedenti"_s), tabSheet2);
    m_checkBox2->setObjectName(u"CheckBox2"_s);
    m_checkBox3 =
        new QCheckBox(traduci(u"Trasformare i nomi in minuscolo tranne le iniziali"_s), tabSheet2);
    m_checkBox3->setObjectName(u"CheckBox3"_s);
    auto* colonna2 = new QVBoxLayout(tabSheet2);
    colonna2->addWidget(m_checkBox1);
    colonna2->addWidget(m_checkBox2);
    colonna2->addWidget(m_checkBox3);
    colonna2->addStretch(1);
    m_pageControl1->addTab(tabSheet2, traduci(u"Parametri"_s));

    auto* pannello = new shell::ui::PannelloPulsanti(this);
    pannello->setObjectName(u"Panel1"_s);
    m_label1 = new QLabel(pannello);
    m_label1->setObjectName(u"Label1"_s);
    m_speedButton1 =
        pulsanteStrumento(u"SpeedButton1"_s, u"+"_s, u"Ingrandisce le scritte"_s, pannello);
    m_speedButton2 = pulsanteStrumento(u"SpeedButton2"_s, u"-"_s, u"Riduce le scritte"_s, pannello);
    m_speedButton3 = pulsanteStrumento(u"SpeedButton3"_s, u"|<"_s,
                                       u"Si posiziona all'inizio della lista"_s, pannello);
    m_speedButton4 = pulsanteStrumento(u"SpeedButton4"_s, u">|"_s,
                                       u"Si posiziona alla fine della lista"_s, pannello);
    m_bitBtn1 = new QPushButton(pannello);
    m_bitBtn1->setObjectName(u"BitBtn1"_s);
    m_buttonCanc = new QPushButton(traduci(u"Cancella"_s), pannello);
    m_buttonCanc->setObjectName(u"Button_canc"_s);
    m_buttonLoad = new QPushButton(u"..."_s, pannello);
    m_buttonLoad->setObjectName(u"Button_Load"_s);
    m_buttonLoad->setToolTip(
        traduci(u"Sceglie il file con la finestra di sistema (Esplora file)"_s));
    m_edit2 = new QLineEdit(pannello);
    m_edit2->setObjectName(u"Edit2"_s);
    m_edit2->setPlaceholderText(traduci(u"Cerca ..."_s));
    m_buttonAzz = pulsanteStrumento(u"Button_Azz"_s, u"x"_s, QString(), pannello);
    m_bitBtn3 = new QPushButton(traduci(u"Annulla"_s), pannello);
    m_bitBtn3->setObjectName(u"BitBtn3"_s);
    // With autoDefault off on every push button, Enter pressed in the name or search box clicks
    // none of them.
    for (QPushButton* b : {m_bitBtn1, m_buttonCanc, m_buttonLoad, m_bitBtn3})
        b->setAutoDefault(false);
    // Two rows, so that with every command shown the search box keeps room for a word.
    auto* righe = new QVBoxLayout;
    auto* riga1 = new QHBoxLayout;
    // A long name takes what room is left, never the window's width.
    m_label1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    riga1->addWidget(m_label1, 1);
    for (QWidget* w : std::initializer_list<QWidget*>{m_speedButton1, m_speedButton2,
                                                      m_speedButton3, m_speedButton4})
        riga1->addWidget(w);
    riga1->addWidget(m_edit2, 1);
    riga1->addWidget(m_buttonAzz);
    // Takes the room the hidden name and search box leave, so the buttons stay together.
    riga1->addStretch();
    auto* riga2 = new QHBoxLayout;
    riga2->addStretch(1);
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_bitBtn1, m_buttonCanc, m_buttonLoad, m_bitBtn3})
        riga2->addWidget(w);
    righe->addLayout(riga1);
    righe->addLayout(riga2);
    pannello->righe()->addLayout(righe);
    // Wide enough for the placeholder text plus 24 pixels.
    m_edit2->setMinimumWidth(m_edit2->fontMetrics().horizontalAdvance(m_edit2->placeholderText()) +
                             24);

    auto* principale = new QVBoxLayout(this);
    principale->setContentsMargins(0, 0, 0, 0);
    principale->addWidget(m_pageControl1, 1);
    principale->addWidget(pannello);

    // Step 3 to 7 of the chooser: the window as the call wants it.
    m_checkBox3->setChecked(base::ultima().NomiInizialiMaiuscoleOk);
    // The list is built after the initials option is set, because the names shown depend on it.
    // The search box is not hidden yet, so its empty text is used as the filter.
    ElencoConfigurazioni();
    QString titolo =
        richiesta.titolo.isEmpty() ? traduci(u"Gestione configurazioni"_s) : richiesta.titolo;
    setWindowTitle(base::AggiungiPrefissoTitolo(titolo));
    m_buttonUltm->setVisible(base::StringaPiena(s.UltimoNomeConfigurazione));
    // Save mode shows the editable name group; select mode shows the name as a label instead.
    m_groupBox1->setVisible(salva);
    m_label1->setVisible(!salva);
    // A button text given in the request wins; otherwise the text follows the mode.
    m_bitBtn1->setText(!richiesta.pulsanteConferma.isEmpty()
                           ? richiesta.pulsanteConferma
                           : traduci(salva ? u"Memorizza"_s : u"Seleziona"_s));
    const QString proposto = NomeVisualizzato(richiesta.nomeProposto, m_checkBox3->isChecked());
    m_edit1->setText(proposto);
    m_label1->setText(proposto);
    AggiornaComandi();
    // The load button appears only when the request asks for the standard button and only in
    // select mode.
    m_buttonLoad->setVisible(richiesta.pulsanteStandard && !salva);

    // In save mode the list and both edits get the tooltip background colour, in select mode the
    // normal base colour.
    QPalette elenco = m_listBox1->palette();
    elenco.setColor(QPalette::Base, salva ? QApplication::palette().color(QPalette::ToolTipBase)
                                          : QApplication::palette().color(QPalette::Base));
    m_listBox1->setPalette(elenco);
    m_edit1->setPalette(elenco);
    m_edit2->setPalette(elenco);
    // Focus goes to the name in save mode. In select mode, a single entry is selected and its
    // confirm button focused; otherwise the search box gets focus when it is shown.
    if (salva) {
        m_edit1->setFocus();
    } else if (m_listBox1->count() == 1) {
        selezionaNome(0);
        m_bitBtn1->setFocus();
    } else if (!m_edit2->isHidden()) {
        m_edit2->setFocus();
    }

    // Stored sizes outside 6..32, the same range the + and - buttons allow, fall back to 10.
    // Example: 40 becomes 10.
    int carattere = base::ultima().CarattereConfigurazioni;
    if (carattere < 6 || carattere > 32)
        carattere = 10;
    impostaCarattere(carattere);
    m_pageControl1->setCurrentIndex(0);
    // Sets the starting size; DimensionaFormConfigurazioni then changes only the height and keeps
    // this width.
    resize(462, 444);
    DimensionaFormConfigurazioni();

    // The name follows the user's selection, by mouse or keys; a row Qt only makes current
    // (on focus) is no choice.
    connect(m_listBox1, &QListWidget::itemSelectionChanged, this, [this] {
        // rigaScelta returns -1 when the selection is cleared; then only the commands are
        // refreshed, and the name stays.
        const int riga = rigaScelta();
        if (riga >= 0)
            selezionaNome(riga);
        else
            AggiornaComandi();
    });
    // A click on the name already selected makes it the name again, over what was typed.
    AlClicSullaVoceScelta(m_listBox1,
                          [this](QListWidgetItem* voce) { selezionaNome(m_listBox1->row(voce)); });
    connect(m_listBox1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* voce) {
        // A double click confirms only when the confirm command is shown, so it cannot confirm a
        // name the commands rule out.
        if (m_bitBtn1->isHidden())
            return;
        selezionaNome(m_listBox1->row(voce));
        chiudi(1);
    });
    connect(m_bitBtn1, &QPushButton::clicked, this, [this] { chiudi(1); });
    connect(m_bitBtn3, &QPushButton::clicked, this, [this] { chiudi(0); });
    connect(m_buttonLoad, &QPushButton::clicked, this, [this] { chiudi(2); });
    connect(m_buttonCanc, &QPushButton::clicked, this, &TFormScNfil::Button_cancClick);
    connect(m_buttonUltm, &QToolButton::clicked, this,
            [this] { m_edit1->setText(statoConfigurazioni().UltimoNomeConfigurazione); });
    // Clearing emits textChanged, which refills the list unfiltered.
    connect(m_buttonAzz, &QToolButton::clicked, m_edit2, &QLineEdit::clear);
    connect(m_edit1, &QLineEdit::textChanged, this, &TFormScNfil::AggiornaComandi);
    connect(m_checkBox1, &QCheckBox::toggled, this, &TFormScNfil::AggiornaComandi);
    connect(m_checkBox2, &QCheckBox::toggled, this, &TFormScNfil::AggiornaComandi);
    connect(m_edit2, &QLineEdit::textChanged, this, &TFormScNfil::ElencoConfigurazioni);
    // Returning to the list tab rebuilds the list, so a change of the initials option on the other
    // tab takes effect.
    connect(m_pageControl1, &QTabWidget::currentChanged, this, [this](int pagina) {
        if (pagina == 0)
            ElencoConfigurazioni();
    });
    connect(m_speedButton1, &QToolButton::clicked, this,
            [this] { impostaCarattere(std::min(m_carattere + 1, 32)); });
    connect(m_speedButton2, &QToolButton::clicked, this,
            [this] { impostaCarattere(std::max(m_carattere - 1, 6)); });
    connect(m_speedButton3, &QToolButton::clicked, this, [this] { selezionaNome(0); });
    connect(m_speedButton4, &QToolButton::clicked, this,
            [this] { selezionaNome(m_listBox1->count() - 1); });
}

// The filter is ignored while the search box is hidden. The box shows when a filter is active or
// there is more than one name. Example: a filter that leaves one name keeps the box, so the filter
// can still be cleared. The tab title carries the count, such as "Elenco (4)".
void TFormScNfil::ElencoConfigurazioni()
{
    const QString cerca = m_edit2->isHidden() ? QString() : m_edit2->text();
    const QStringList nomi = report::ElencoConfigurazioni(cerca, m_checkBox3->isChecked());
    m_listBox1->clear();
    m_listBox1->addItems(nomi);
    const int n = m_listBox1->count();
    m_edit2->setVisible(!cerca.isEmpty() || n > 1);
    m_pageControl1->setTabText(0, traduci(u"Elenco ("_s) + QString::number(n) + u')');
    m_buttonAzz->setVisible(!m_edit2->isHidden());
    m_speedButton3->setVisible(n > 1);
    m_speedButton4->setVisible(n > 1);
    AggiornaComandi();
}

// Shows or hides the commands and the two delete options as report::AggiornaComandi decides from
// the name, the selected row and both delete checkboxes.
void TFormScNfil::AggiornaComandi()
{
    const ComandiConfigurazioni c = report::AggiornaComandi(
        m_edit1->text(), rigaScelta(), m_checkBox1->isChecked(), m_checkBox2->isChecked());
    m_bitBtn1->setVisible(c.conferma);
    m_buttonCanc->setVisible(c.cancella);
    m_checkBox1->setVisible(c.chiediConferma);
    m_checkBox2->setVisible(c.cancellaPrecedenti);
    m_buttonCanc->setToolTip(traduci(c.suggerimentoCancella));
}

// Falls back to a screen height of 768 when no screen is known, and to 0 for the main window's
// height when there is none. A negative window top is treated as 0.
void TFormScNfil::DimensionaFormConfigurazioni()
{
    const QScreen* schermo = screen() ? screen() : QApplication::primaryScreen();
    const int altezzaSchermo = schermo ? schermo->availableGeometry().height() : 768;
    const QWidget* main = shell::ui::statoUiFinestre().principale;
    // Uses the larger of the font's line height and the first row's size hint.
    const int voce = std::max(m_listBox1->fontMetrics().height(), m_listBox1->sizeHintForRow(0));
    // The name group counts also where it is hidden: both modes open as high.
    const int h = AltezzaConfigurazioni(m_listBox1->count(), voce, m_groupBox1->sizeHint().height(),
                                        m_bitBtn3->parentWidget()->sizeHint().height(),
                                        main ? main->height() : 0, altezzaSchermo);
    resize(width(), AltezzaFormLimitata(h, height(), std::max(y(), 0), altezzaSchermo, 270, 60));
}

// The outcome and the typed name are stored before closing. Only outcome 1 accepts; 0 and 2 both
// reject, so a caller tells load from cancel by EsitoConfigurazioni.
void TFormScNfil::chiudi(int esito)
{
    StatoConfigurazioni& s = statoConfigurazioni();
    s.EsitoConfigurazioni = esito;
    s.nomeScelto = m_edit1->text();
    if (esito == 1)
        accept();
    else
        reject();
}

// An index out of range, such as -1 on an empty list, does nothing. Signals are blocked while the
// row is set, so itemSelectionChanged does not call this method again. The name is then copied
// into both the edit and the label.
void TFormScNfil::selezionaNome(int indice)
{
    if (indice < 0 || indice >= m_listBox1->count())
        return;
    {
        const QSignalBlocker blocco(m_listBox1);
        m_listBox1->setCurrentRow(indice);
    }
    const QString nome = m_listBox1->item(indice)->text();
    m_edit1->setText(nome);
    m_label1->setText(nome);
    AggiornaComandi();
}

// Returns the first selected row, or -1. A row that is only current, without being selected, gives
// -1.
int TFormScNfil::rigaScelta() const
{
    const QList<QListWidgetItem*> scelte = m_listBox1->selectedItems();
    return scelte.isEmpty() ? -1 : m_listBox1->row(scelte.first());
}

// Works only with a selected row. It passes every name shown, the selected index and the
// confirmation option. "Delete previous" counts only when that option is both shown and ticked.
void TFormScNfil::Button_cancClick()
{
    const int i = rigaScelta();
    if (i < 0)
        return;
    QStringList nomi;
    for (int k = 0; k < m_listBox1->count(); ++k)
        nomi.append(m_listBox1->item(k)->text());
    const int nuovo = CancellaConfigurazioniScelte(
        nomi, i, m_checkBox1->isChecked(), !m_checkBox2->isHidden() && m_checkBox2->isChecked());
    if (nuovo < 0)
        return;  // answered no: nothing was deleted, nothing changes
    ElencoConfigurazioni();
    // In save mode the name typed stays, whatever was deleted; in select mode the name follows
    // the selection, so that a confirm never names a deleted file.
    const bool salva = statoConfigurazioni().SalvataggioConfigurazioneOk;
    if (m_listBox1->count() == 0) {
        if (!salva) {
            m_edit1->clear();
            m_label1->clear();
        }
        AggiornaComandi();
        return;
    }
    // Keeps the returned row inside the refilled list. Example: 5 with 4 names left gives row 3.
    const int riga = std::clamp(nuovo, 0, m_listBox1->count() - 1);
    if (salva) {
        // In save mode the row is set with signals blocked, so the typed name is not replaced.
        const QSignalBlocker blocco(m_listBox1);
        m_listBox1->setCurrentRow(riga);
    } else {
        selezionaNome(riga);
    }
    AggiornaComandi();
    m_listBox1->setFocus();
}

// The size is kept in m_carattere for the + and - buttons and applied only to the list and the
// name edit. carattereElenco reads it back from the list.
void TFormScNfil::impostaCarattere(int dimensione)
{
    m_carattere = dimensione;
    for (QWidget* w : std::initializer_list<QWidget*>{m_listBox1, m_edit1}) {
        QFont f = w->font();
        f.setPointSize(dimensione);
        w->setFont(f);
    }
}

bool TFormScNfil::nomiInizialiMaiuscole() const
{
    return m_checkBox3->isChecked();
}

int TFormScNfil::carattereElenco() const
{
    return m_listBox1->font().pointSize();
}

// Registers the callable that the shared finestraConfigurazioni slot holds. The dialog's parent is
// the active window. After exec, whatever the outcome, the initials option and the list's font
// size are saved to ultima().
void installaFinestraConfigurazioni()
{
    finestraConfigurazioni() = [](const RichiestaConfigurazioni& richiesta) {
        TFormScNfil finestra(richiesta, QApplication::activeWindow());
        finestra.exec();
        base::ultima().NomiInizialiMaiuscoleOk = finestra.nomiInizialiMaiuscole();
        base::ultima().CarattereConfigurazioni = finestra.carattereElenco();
    };
}

}  // namespace report::ui
