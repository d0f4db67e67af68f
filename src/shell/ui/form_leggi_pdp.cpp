/*
 * Lets the user choose the print layout model for a document. Models of the kind chosen in the
 * radio group are listed, can be narrowed by ticking the attributes found, and the current one is
 * previewed as an image drawn by the PrintLayoutDocument service. Shared state lives in the
 * statoLeggiPdp singleton: the current model, the enlarged-view flag, whether a model was
 * confirmed and whether the editor was opened. ScegliModelloDocumento prepares the document
 * context, builds the form, calls impostaTipo, ElencaModelli(true), MostraAnteprimaModello,
 * ElencaModelli(false) and ImpostaVistaAnteprima in that order, runs it modally and reads the
 * outcome back from the state. The enlarged view hides the list panel, shows the navigation bar
 * and maximizes the window.
 */
#include "shell/ui/form_leggi_pdp.h"

#include "base/cartelle.h"
#include "base/date.h"
#include "base/nomi_file.h"
#include "base/routine_varie.h"
#include "base/traduzione.h"
#include "base/ui/colori.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "base/ui/scelta_utente.h"
#include "platform/state_reset.h"
#include "shell/accessi.h"
#include "shell/archivio_documenti.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/gruppo_radio.h"
#include "shell/ui/menu.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace shell::ui {

StatoLeggiPdp& statoLeggiPdp()
{
    // On first use a lambda that assigns a default-constructed StatoLeggiPdp is handed to
    // platform::StateReset; the state itself is a function-local static.
    static const platform::StateReset reset{[] { statoLeggiPdp() = {}; }};
    static StatoLeggiPdp s;
    return s;
}

namespace {

QString traduci(const QString& testo)
{
    return base::TraduciFrase(testo);
}

QPushButton* pulsante(QWidget* parent, const QString& nome, const QString& testo,
                      const QString& suggerimento)
{
    QPushButton* b = base::ui::makeButton(parent, nome, testo);
    // An empty hint leaves the button without a tooltip; a non-empty one is translated.
    if (!suggerimento.isEmpty())
        b->setToolTip(traduci(suggerimento));
    return b;
}

}  // namespace

TFormLeggiPdp::TFormLeggiPdp(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"FormLeggiPdp"_s);
    setWindowTitle(traduci(u" Elenco Modelli documento"_s));

    m_groupBox2 = new QGroupBox(traduci(u" Anteprima "_s), this);
    m_groupBox2->setObjectName(u"GroupBox2"_s);
    m_scrollBox1 = new QScrollArea(m_groupBox2);
    m_scrollBox1->setObjectName(u"ScrollBox1"_s);
    m_scrollBox1->setAlignment(Qt::AlignCenter);
    // Created without a parent: setWidget below hands it to the scroll area. The event filter lets
    // a double-click on the preview open the editor (see eventFilter).
    m_image1 = new QLabel;
    m_image1->setObjectName(u"Image1"_s);
    m_image1->setAlignment(Qt::AlignCenter);
    m_image1->installEventFilter(this);
    m_scrollBox1->setWidget(m_image1);
    m_panelNavig = new QWidget(m_groupBox2);
    m_panelNavig->setObjectName(u"Panel_Navig"_s);
    m_buttonPrec = pulsante(m_panelNavig, u"Button_Prec"_s, u"<"_s,
                            u"Visualizza l'anteprima del documento precedente"_s);
    m_buttonOk2 =
        pulsante(m_panelNavig, u"Button_ok"_s, u"OK"_s, u"Seleziona il documento visualizzato"_s);
    m_buttonRid = pulsante(m_panelNavig, u"Button_Rid"_s, u"-"_s, u"Riduci Anteprima"_s);
    m_buttonSucc = pulsante(m_panelNavig, u"Button_Succ"_s, u">"_s,
                            u"Visualizza l'anteprima del documento successivo"_s);
    auto* navigazione = new QHBoxLayout(m_panelNavig);
    navigazione->setContentsMargins(0, 0, 0, 0);
    navigazione->addStretch(1);
    // Order inside the centred bar: previous, OK, reduce, next.
    for (QPushButton* b : {m_buttonPrec, m_buttonOk2, m_buttonRid, m_buttonSucc})
        navigazione->addWidget(b);
    navigazione->addStretch(1);
    auto* anteprima = new QVBoxLayout(m_groupBox2);
    anteprima->addWidget(m_panelNavig);
    anteprima->addWidget(m_scrollBox1, 1);

    m_groupBox1 = new QGroupBox(traduci(u" Modelli "_s), this);
    m_groupBox1->setObjectName(u"GroupBox1"_s);
    // aggiornaTitoloAttributi and adattaAltezzaAttributi size the attribute box from this panel's
    // width and height.
    m_groupBox1->setFixedWidth(188);
    m_listBoxVis = new QListWidget(m_groupBox1);
    m_listBoxVis->setObjectName(u"ListBox_Vis"_s);
    QFont elenco(u"Arial"_s);
    elenco.setPointSizeF(9.75);  // 13 pixels on a 96 dpi screen
    m_listBoxVis->setFont(elenco);
    impostaRuoloColore(m_listBoxVis, RuoloColore::Elenco);
    m_groupBox3 = new QGroupBox(traduci(u" Visualizza solo i modelli con ... "_s), m_groupBox1);
    m_groupBox3->setObjectName(u"GroupBox3"_s);
    m_checkListBox1 = new QListWidget(m_groupBox3);
    m_checkListBox1->setObjectName(u"CheckListBox1"_s);
    auto* attributi = new QVBoxLayout(m_groupBox3);
    attributi->setContentsMargins(2, 2, 2, 2);
    attributi->addWidget(m_checkListBox1);

    m_pannelloElenco = new QWidget(m_groupBox1);
    m_radioGroup1 = new GruppoRadio(QString(), m_pannelloElenco);
    m_radioGroup1->setObjectName(u"RadioGroup1"_s);
    m_radioGroup1->setVoci({traduci(u"Preventivi"_s), traduci(u"DdT"_s), traduci(u"Fatture"_s),
                            traduci(u"Ordini"_s), traduci(u"Altri"_s), traduci(u"Tutti"_s)});
    m_radioGroup1->setColonne(2);
    // Two columns of kinds within the panel's 188 pixels.
    if (auto* griglia = qobject_cast<QGridLayout*>(m_radioGroup1->layout())) {
        griglia->setContentsMargins(4, 2, 2, 2);
        griglia->setHorizontalSpacing(2);
    }
    const base::ui::OkCancelButtons okAnnulla = base::ui::makeOkCancel(
        m_pannelloElenco, {.okName = u"BitBtn1"_s, .cancelName = u"BitBtn2"_s});
    m_buttonOk = okAnnulla.ok;
    m_buttonOk->setToolTip(traduci(u"Seleziona il documento visualizzato"_s));
    m_buttonAnnulla = okAnnulla.cancel;
    m_buttonIngr =
        pulsante(m_pannelloElenco, u"Button_Ingr"_s, u"+"_s, u"Ingrandisce l\u2019Anteprima"_s);
    m_buttonMod = pulsante(m_pannelloElenco, u"Button_Mod"_s, traduci(u"Modifica"_s),
                           u"Consente la modifica del modulo selezionato"_s);
    m_bitBtn5 = helpButton(this, u"BitBtn5"_s);
    // Moved into the list panel so it sits in that panel's command grid beside the other buttons.
    m_bitBtn5->setParent(m_pannelloElenco);
    m_bitBtn5->setToolTip(traduci(u"Help"_s));
    m_jvXPButton1 = pulsante(m_pannelloElenco, u"JvXPButton1"_s, traduci(u"Cancella"_s),
                             u"Consente la cancellazione del modulo selezionato"_s);
    m_checkBox1 = base::ui::makeCheckBox(m_pannelloElenco, u"CheckBox1"_s, traduci(u"Non ..."_s));
    m_checkBox1->setToolTip(traduci(u"NON visualizzare i modelli con ..."_s));
    auto* comandi = new QGridLayout(m_pannelloElenco);
    comandi->setContentsMargins(0, 0, 0, 0);
    comandi->addWidget(m_radioGroup1, 0, 0, 1, 2);
    comandi->addWidget(m_checkBox1, 1, 0, 1, 2);
    comandi->addWidget(m_buttonIngr, 2, 0);
    comandi->addWidget(m_buttonMod, 2, 1);
    comandi->addWidget(m_bitBtn5, 3, 0);
    comandi->addWidget(m_jvXPButton1, 3, 1);
    comandi->addWidget(m_buttonOk, 4, 0);
    comandi->addWidget(m_buttonAnnulla, 4, 1);

    auto* modelli = new QVBoxLayout(m_groupBox1);
    modelli->setContentsMargins(4, 4, 4, 4);
    modelli->addWidget(m_listBoxVis, 1);
    modelli->addWidget(m_groupBox3);
    modelli->addWidget(m_pannelloElenco);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_groupBox2, 1);
    layout->addWidget(m_groupBox1);
    resize(498, 453);
    // Sets the attribute caption and its font before the first listing; the "NON" box starts
    // unticked.
    aggiornaTitoloAttributi();

    const ServiziDocumenti& servizi = serviziDocumenti();
    // Without the editor service, modifica also returns at once, and the preview double-click
    // depends on this button being enabled.
    if (!servizi.EditLayoutFile)
        base::ui::markNotAvailable(m_buttonMod,
                                   traduci(u"Non disponibile senza l'editor dei modelli"_s));

    // A kind change rebuilds the attribute list, while a tick or the "NON" box only relists the
    // models with the current attributes.
    connect(m_radioGroup1, &GruppoRadio::indiceCambiato, this, &TFormLeggiPdp::cambiaTipo);
    connect(m_checkListBox1, &QListWidget::itemChanged, this, &TFormLeggiPdp::cambiaFiltro);
    connect(m_checkBox1, &QCheckBox::toggled, this, &TFormLeggiPdp::cambiaFiltro);
    // The name the user chose; a row Qt makes current on showing or focusing the list is none.
    base::ui::SeguiSceltaUtente(m_listBoxVis,
                                [this](const QModelIndex& i) { selezionaNome(i.row()); });
    connect(m_listBoxVis, &QListWidget::itemDoubleClicked, this, &TFormLeggiPdp::conferma);
    connect(m_buttonOk, &QPushButton::clicked, this, &TFormLeggiPdp::conferma);
    connect(m_buttonOk2, &QPushButton::clicked, this, &TFormLeggiPdp::conferma);
    connect(m_buttonAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    // setCurrentRow from code is not taken as the user's choice, so selezionaNome is called
    // explicitly to move the preview along.
    connect(m_buttonPrec, &QPushButton::clicked, this, [this] {
        if (m_listBoxVis->currentRow() > 0) {
            m_listBoxVis->setCurrentRow(m_listBoxVis->currentRow() - 1);
            selezionaNome(m_listBoxVis->currentRow());
        }
    });
    connect(m_buttonSucc, &QPushButton::clicked, this, [this] {
        // With an empty list currentRow is -1, which is not below count() - 1 = -1, so nothing
        // moves.
        if (m_listBoxVis->currentRow() < m_listBoxVis->count() - 1) {
            m_listBoxVis->setCurrentRow(m_listBoxVis->currentRow() + 1);
            selezionaNome(m_listBoxVis->currentRow());
        }
    });
    connect(m_buttonIngr, &QPushButton::clicked, this, [this] {
        // The flag is set before ImpostaVistaAnteprima, which reads it to pick the layout, the
        // window state and the preview's size.
        statoLeggiPdp().AnteprimaGrandeOk = true;
        ImpostaVistaAnteprima();
    });
    connect(m_buttonRid, &QPushButton::clicked, this, [this] {
        statoLeggiPdp().AnteprimaGrandeOk = false;
        ImpostaVistaAnteprima();
    });
    connect(m_buttonMod, &QPushButton::clicked, this, &TFormLeggiPdp::modifica);
    connect(m_jvXPButton1, &QPushButton::clicked, this, &TFormLeggiPdp::cancella);

    m_contratto =
        new ContrattoFinestra(this, u"FormLeggiPdp"_s, ContrattoFinestra::Tipo::Ridimensionabile,
                              u"utilita/parametri_modulo_schema.html"_s);
    // Applies only when fileAperto is false. The window takes 90% of the screen height and widens
    // by 0.707 of the height it gained, recentred. Example: a 498×453 form on a 1080 px screen
    // gives height 972 and width 498 + 367 = 865, and the left edge moves by (498 − 865) / 2 =
    // −183. A result below 1 becomes 1 when the original left edge was not negative.
    m_contratto->regolaCaricamento = [](GeometriaForm& g, bool fileAperto) {
        if (fileAperto)
            return;
        const int altezza = int(std::nearbyint(ambienteSchermo().schermo.height() * 0.9));
        const int larghezza = g.larghezza + int(std::nearbyint(0.707 * (altezza - g.altezza)));
        int sinistra = g.sinistra + (g.larghezza - larghezza) / 2;
        if (sinistra < 1 && g.sinistra >= 0)
            sinistra = 1;
        g = {.larghezza = larghezza, .altezza = altezza, .alto = 1, .sinistra = sinistra};
    };
    // Returns true only in the normal view, so saving is not asked for while the maximized
    // enlarged view is showing.
    m_contratto->salvareOra = [] { return !statoLeggiPdp().AnteprimaGrandeOk; };
}

void TFormLeggiPdp::impostaNomiTipi(const QStringList& nomi)
{
    QStringList voci = m_radioGroup1->voci();
    // Only the first four captions are replaced, and never more than are given; "Altri" and
    // "Tutti" are kept.
    for (int i = 0; i < 4 && i < nomi.size(); ++i)
        voci[i] = nomi[i];
    const int indice = m_radioGroup1->indice();
    // Signals are blocked so that changing captions does not run cambiaTipo, and the index read
    // before setVoci is set back afterwards.
    const QSignalBlocker blocco(m_radioGroup1);
    m_radioGroup1->setVoci(voci);
    m_radioGroup1->setIndice(indice);
}

void TFormLeggiPdp::impostaTipo(TipoModello tipo)
{
    // Blocked so the kind is set without a listing; the caller lists next with
    // ElencaModelli(true).
    const QSignalBlocker blocco(m_radioGroup1);
    m_radioGroup1->setIndice(int(tipo));
}

void TFormLeggiPdp::ElencaModelli(bool ricostruisci)
{
    std::vector<int> spuntati;
    // The ticked attributes are passed by their IndiceAttributo, looked up from each row's text.
    for (int i = 0; i < m_checkListBox1->count(); ++i) {
        const QListWidgetItem* voce = m_checkListBox1->item(i);
        if (voce->checkState() == Qt::Checked)
            spuntati.push_back(IndiceAttributo(voce->text()));
    }
    // No selected kind (-1) is treated as index 0.
    const TipoModello tipo = TipoModello(std::max(m_radioGroup1->indice(), 0));
    const ElencoModelli elenco = shell::ElencaModelli(
        NomiFileModelli(base::CartellaODati(base::cartelle().CartellaParametri)), tipo,
        ricostruisci, spuntati, m_checkBox1->isChecked());
    // m_listBoxLetto keeps the full names row by row, parallel to the displayed names;
    // selezionaNome indexes it by the list row.
    m_listBoxLetto = elenco.nomi;
    if (ricostruisci) {
        // Blocked so that clearing and adding unticked rows does not fire itemChanged into
        // cambiaFiltro. The box and the "NON" toggle appear only when attributes were found.
        const QSignalBlocker blocco(m_checkListBox1);
        m_checkListBox1->clear();
        for (const QString& descrizione : elenco.attributi) {
            auto* voce = new QListWidgetItem(descrizione, m_checkListBox1);
            voce->setFlags(voce->flags() | Qt::ItemIsUserCheckable);
            voce->setCheckState(Qt::Unchecked);
        }
        const bool trovati = !elenco.attributi.isEmpty();
        m_groupBox3->setVisible(trovati);
        m_checkBox1->setVisible(trovati);
        adattaAltezzaAttributi();
    }
    // Refilled with signals blocked, so none of these changes counts as a user choice.
    const QSignalBlocker blocco(m_listBoxVis);
    m_listBoxVis->clear();
    for (const QString& nome : m_listBoxLetto)
        m_listBoxVis->addItem(NomeModelloMostrato(nome));
    // The model shown is found whatever the case its name was given in.
    const QString corrente = statoLeggiPdp().ModelloCorrente;
    // The row of ModelloCorrente is selected, or none (-1) when it is not among the names listed.
    const auto trovato = std::find_if(m_listBoxLetto.cbegin(), m_listBoxLetto.cend(),
                                      [&corrente](const QString& nome) {
                                          return nome.compare(corrente, Qt::CaseInsensitive) == 0;
                                      });
    m_listBoxVis->setCurrentRow(
        trovato == m_listBoxLetto.cend() ? -1 : int(trovato - m_listBoxLetto.cbegin()));
    // Needed because the blocked list emitted nothing that would update the arrows.
    aggiornaNavigazione();
}

void TFormLeggiPdp::adattaAltezzaAttributi()
{
    // Height is rows × row height + 18, held between 120 and half of the model panel's height
    // minus 6 (never under 120). Example: 10 rows of 16 px in a 400 px panel give 178, within
    // 120…197. Three rows give 66, raised to 120. An empty list's row hint of -1 is raised to 1.
    if (!m_groupBox3->isVisibleTo(this))
        return;
    const int voce = std::max(m_checkListBox1->sizeHintForRow(0), 1);
    const int massimo = std::max((m_groupBox1->height() - 6) / 2, 120);
    m_groupBox3->setFixedHeight(std::clamp(m_checkListBox1->count() * voce + 18, 120, massimo));
}

void TFormLeggiPdp::cambiaTipo()
{
    // Hidden until the rebuilt listing shows whether the models have any attributes.
    m_groupBox3->hide();
    m_checkBox1->hide();
    ElencaModelli(true);
}

void TFormLeggiPdp::aggiornaTitoloAttributi()
{
    const QString titolo = m_checkBox1->isChecked()
                               ? traduci(u" NON visualizzare i modelli con ... "_s)
                               : traduci(u" Visualizza solo i modelli con ... "_s);
    m_groupBox3->setTitle(titolo);
    // The panel is 188 px wide: the caption's font shrinks until the whole text fits in it.
    const int spazio = m_groupBox1->width() - 8 - 14;
    QFont carattere = font();
    while (QFontMetrics(carattere).horizontalAdvance(titolo) > spazio && carattere.pointSizeF() > 6)
        carattere.setPointSizeF(carattere.pointSizeF() - 0.25);
    m_groupBox3->setFont(carattere);
    m_checkListBox1->setFont(font());
}

void TFormLeggiPdp::cambiaFiltro()
{
    aggiornaTitoloAttributi();
    ElencaModelli(false);
}

void TFormLeggiPdp::selezionaNome(int indice)
{
    // A row outside m_listBoxLetto (-1 for none) shows no preview, but the arrows are still
    // refreshed.
    if (indice >= 0 && indice < m_listBoxLetto.size())
        MostraAnteprimaModello(m_listBoxLetto[indice]);
    aggiornaNavigazione();
}

void TFormLeggiPdp::aggiornaNavigazione()
{
    const int riga = m_listBoxVis->currentRow();
    m_buttonPrec->setEnabled(riga > 0);
    m_buttonSucc->setEnabled(riga >= 0 && riga < m_listBoxVis->count() - 1);
}

void TFormLeggiPdp::MostraAnteprimaModello(const QString& file)
{
    StatoLeggiPdp& s = statoLeggiPdp();
    // Folder and extension are dropped, and the engine is asked for the base name plus ".Pdp", in
    // small size unless the view is enlarged. The group title changes even without the service or
    // when drawing fails.
    s.ModelloCorrente = base::NomeBaseFile(file);
    if (const auto& disegna = serviziDocumenti().PrintLayoutDocument) {
        const QByteArray immagine = disegna(s.ModelloCorrente + u".Pdp"_s, !s.AnteprimaGrandeOk);
        QPixmap figura;
        // A layout the engine cannot draw leaves the previous picture.
        if (!immagine.isEmpty() && figura.loadFromData(immagine)) {
            m_immagine = figura;
            mostraImmagine();
        }
    }
    m_groupBox2->setTitle(traduci(u" Anteprima: "_s) + NomeModelloMostrato(s.ModelloCorrente) +
                          u' ');
}

void TFormLeggiPdp::mostraImmagine()
{
    // Without any picture the label is emptied.
    if (m_immagine.isNull()) {
        m_image1->clear();
        return;
    }
    // Enlarged: natural size inside a scrolling area. Normal: the original picture is scaled
    // afresh to the viewport each time, so repeated resizing does not blur it.
    if (statoLeggiPdp().AnteprimaGrandeOk) {
        m_scrollBox1->setWidgetResizable(false);
        m_image1->setScaledContents(false);
        m_image1->setPixmap(m_immagine);
        m_image1->adjustSize();
    } else {
        // Fitted to the preview area, keeping the page's proportions.
        m_scrollBox1->setWidgetResizable(true);
        m_image1->setScaledContents(false);
        const QSize area = m_scrollBox1->viewport()->size();
        m_image1->setPixmap(m_immagine.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
}

void TFormLeggiPdp::ImpostaVistaAnteprima()
{
    const bool grande = statoLeggiPdp().AnteprimaGrandeOk;
    m_groupBox1->setVisible(!grande);
    m_panelNavig->setVisible(grande);
    // Before the dialog is shown only the window state is set, so exec opens it maximized.
    if (grande && !isMaximized()) {
        if (isVisible())
            showMaximized();
        else
            setWindowState(windowState() | Qt::WindowMaximized);
    } else if (!grande && isMaximized()) {
        showNormal();
    }
    // Redrawn because the engine draws a different size for each view. mostraImmagine then shows
    // the picture kept, even when this drawing failed.
    MostraAnteprimaModello(statoLeggiPdp().ModelloCorrente);
    mostraImmagine();
    aggiornaNavigazione();
}

void TFormLeggiPdp::conferma()
{
    // Read by ScegliModelloDocumento after exec to return ModelloCorrente.
    statoLeggiPdp().ModelloSceltoOk = true;
    accept();
}

void TFormLeggiPdp::cancella()
{
    // Relists without rebuilding the attributes, and only when the deletion succeeded; the deleted
    // name then matches no row.
    if (CancellaModello(base::cartelle().CartellaParametri, statoLeggiPdp().ModelloCorrente))
        ElencaModelli(false);
}

void TFormLeggiPdp::modifica()
{
    const auto& modifica = serviziDocumenti().EditLayoutFile;
    if (!modifica)
        return;
    StatoLeggiPdp& s = statoLeggiPdp();
    // Makes ScegliModelloDocumento call SalvaComboAusiliario after the dialog closes; the preview
    // is redrawn after the edit call.
    s.editorAperto = true;
    modifica(s.ModelloCorrente, u"Pdp"_s);
    MostraAnteprimaModello(s.ModelloCorrente);
    m_listBoxVis->setFocus();
}

void TFormLeggiPdp::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The attribute box follows the panel's height, and in the normal view the picture is rescaled
    // to the new viewport.
    adattaAltezzaAttributi();
    if (!statoLeggiPdp().AnteprimaGrandeOk)
        mostraImmagine();
}

bool TFormLeggiPdp::eventFilter(QObject* oggetto, QEvent* evento)
{
    // Consumes the double-click only when editing is possible; other events go to the base filter.
    if (oggetto == m_image1 && evento->type() == QEvent::MouseButtonDblClick &&
        m_buttonMod->isEnabled()) {
        modifica();
        return true;
    }
    return QDialog::eventFilter(oggetto, evento);
}

QString ScegliModelloDocumento(const QString& file, bool altri)
{
    return base::ui::entryPoint(
        [&] {
            StatoLeggiPdp& s = statoLeggiPdp();
            // Both flags are cleared on each call, while the current model and the enlarged-view
            // flag carry over from the last opening.
            s.ModelloSceltoOk = false;
            s.editorAperto = false;
            QString risultato = file;
            const ServiziDocumenti& servizi = serviziDocumenti();
            ContestoDoc contesto = contestoDocCorrente();
            // The document number is raised to at least 1, and a year outside 1…3000 becomes the
            // working year, before the context is stored back and LeggiDocumento runs.
            contesto.numero = std::max(contesto.numero, 1);
            if (contesto.anno < 1 || contesto.anno > 3000)
                contesto.anno = base::statoDate().AnnoLavoro;
            impostaContestoDoc(contesto);
            if (servizi.LeggiDocumento)
                servizi.LeggiDocumento();
            // When access is refused, file is returned unchanged without opening the form.
            if (!AccessoDocumentoMsg(true))
                return risultato;
            {
                // Scoped so the form is destroyed before the state is read and the document rows
                // are released.
                TFormLeggiPdp form(finestraPrincipale());
                // For sales documents the four captions come from NomeTipoDocBreve, the codes
                // passed in the order of the Preventivi, DdT, Fatture and Ordini positions.
                if (DocVendita(contesto.tipo) && servizi.NomeTipoDocBreve)
                    form.impostaNomiTipi({servizi.NomeTipoDocBreve(4), servizi.NomeTipoDocBreve(2),
                                          servizi.NomeTipoDocBreve(1),
                                          servizi.NomeTipoDocBreve(3)});
                form.impostaTipo(TipoModelloIniziale(contesto.tipo, altri));
                // The first listing builds the attributes, the preview of file sets
                // ModelloCorrente, and the second listing selects that model's row before the view
                // is applied.
                form.ElencaModelli(true);
                form.MostraAnteprimaModello(file);
                form.ElencaModelli(false);
                form.ImpostaVistaAnteprima();
                form.setWindowTitle(base::AggiungiPrefissoTitolo(form.windowTitle()));
                form.exec();
            }
            if (s.editorAperto && servizi.SalvaComboAusiliario)
                servizi.SalvaComboAusiliario();
            // Without a confirmation the result stays file as given; with one it is the base name
            // of the last model previewed.
            if (s.ModelloSceltoOk)
                risultato = s.ModelloCorrente;
            if (servizi.LiberaRigheDoc)
                servizi.LiberaRigheDoc();
            return risultato;
        },
        file);
}

}  // namespace shell::ui
