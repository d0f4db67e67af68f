/*
 * The system-settings dialog: on the left a tab with a tree of pages and a search, on the right a
 * title, the stacked pages, a help pane and the buttons. The constructor builds the window and the
 * tree, reads the stored settings into m_valori and pushes them into the controls through the
 * bindings in m_legami. Choosing a tree node or a search result goes through AttivaPaginaCodice,
 * which shows the page of that code, then sets the title and help. Refreshing the controls marks
 * the search index stale, so it is rebuilt lazily. OK checks numbers first, and closing saves the
 * full index and the tree width once.
 */
#include "shell/ui/form_dati_sistema.h"

#include "base/date.h"
#include "base/impostazioni.h"
#include "base/impostazioni_sistema.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/percorsi_condivisi.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "base/ui/scelta_utente.h"
#include "base/ui/testo_rtf.h"
#include "base/ultima.h"
#include "shell/arrotondamento.h"
#include "shell/avvio_programma.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_arro_sc.h"
#include "shell/ui/pannello_aiuto_dat_sys.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace shell::ui {

// The order matters: costruisciFinestra creates the help panel and the title that the tree's first
// selection uses, and m_valori must be read before ImpostazioniInControlli copies it into the
// controls.
TFormDatSys::TFormDatSys(int modo, QWidget* parent) : QDialog(parent), m_modo(modo)
{
    setObjectName(u"FormDatSys"_s);
    setWindowTitle(u"Dati di Sistema"_s);
    setSizeGripEnabled(true);
    setMinimumWidth(620);
    m_contratto =
        new ContrattoFinestra(this, u"FormDatSys"_s, ContrattoFinestra::Tipo::Ridimensionabile);
    m_contratto->setLarghezzaMinima(620);
    costruisciFinestra();
    CostruisciAlberoPagine();
    m_valori = ValoriDaImpostazioni();
    ImpostazioniInControlli();
    // An application-wide filter lets eventFilter see hover, focus, clicks and hints of every
    // child without installing it on each one; the destructor removes it so a destroyed dialog
    // gets no more events.
    qApp->installEventFilter(this);
}

TFormDatSys::~TFormDatSys()
{
    qApp->removeEventFilter(this);
}

void TFormDatSys::costruisciFinestra()
{
    auto* principale = new QVBoxLayout(this);
    principale->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(u"Splitter1"_s);
    m_splitter->setChildrenCollapsible(false);
    principale->addWidget(m_splitter, 1);

    // Left: the tree and the search.
    m_schede = new QTabWidget(m_splitter);
    m_schede->setObjectName(u"PageControlSinistra"_s);
    m_schede->setDocumentMode(true);
    m_albero = new QTreeWidget;
    m_albero->setObjectName(u"TreeView1"_s);
    m_albero->setHeaderHidden(true);
    m_schede->addTab(m_albero, u"Gruppi"_s);
    auto* ricerca = new QWidget;
    auto* colonnaCerca = new QVBoxLayout(ricerca);
    colonnaCerca->addWidget(new QLabel(u"Frase da ricercare"_s, ricerca));
    m_cerca = new QLineEdit(ricerca);
    m_cerca->setObjectName(u"EditCerca"_s);
    m_cerca->setPlaceholderText(u"Cerca ..."_s);
    colonnaCerca->addWidget(m_cerca);
    m_risultati = new QListWidget(ricerca);
    m_risultati->setObjectName(u"ListBoxCerca"_s);
    colonnaCerca->addWidget(m_risultati, 1);
    m_schede->addTab(ricerca, u"Cerca"_s);
    // The search runs again on each keystroke.
    connect(m_cerca, &QLineEdit::textChanged, this, [this] { CercaImpostazione(); });
    // A result or a node the user chooses, also the one already current, shows its page.
    base::ui::SeguiSceltaUtente(m_risultati, [this](auto voce) { ApriVoceCerca(voce.row()); });
    base::ui::SeguiSceltaUtente(m_albero,
                                [this](auto) { nodoSelezionato(m_albero->currentItem()); });

    // Right: title, pages, buttons and the help pane.
    auto* destra = new QWidget(m_splitter);
    auto* colonna = new QVBoxLayout(destra);
    colonna->setContentsMargins(4, 4, 4, 4);
    m_titolo = new QLabel(destra);
    m_titolo->setObjectName(u"Label_cf"_s);
    QFont grassetto = m_titolo->font();
    grassetto.setBold(true);
    grassetto.setPointSizeF(grassetto.pointSizeF() * 1.2);
    m_titolo->setFont(grassetto);
    m_titolo->installEventFilter(this);
    colonna->addWidget(m_titolo);
    m_pagineStack = new QStackedWidget(destra);
    m_pagineStack->setObjectName(u"JvPageControl1"_s);
    colonna->addWidget(m_pagineStack, 1);

    costruisciPagine();

    m_help = new QTextEdit(destra);
    m_help->setObjectName(u"RichEdit1"_s);
    m_help->setReadOnly(true);
    m_help->setToolTip(u"Fare doppio clic per ingrandire l'Help"_s);
    // Six text lines high, whatever the font.
    m_help->setFixedHeight(fontMetrics().height() * 6);
    // Double clicks on the help text, like those on the title, enlarge the help (see eventFilter).
    m_help->viewport()->installEventFilter(this);
    colonna->addWidget(m_help);

    auto* pannello = new PannelloPulsanti(destra);
    QHBoxLayout* riga = pannello->righe();
    // Each button is appended to the row as it is made, so the order of the calls below is the
    // order on screen.
    const auto pulsante = [&](const QString& nome, const QString& testo,
                              const QString& suggerimento = {}) {
        QPushButton* b = base::ui::makeButton(pannello, nome, testo);
        b->setToolTip(suggerimento);
        riga->addWidget(b);
        return b;
    };
    m_modifica = base::ui::makeCheckBox(pannello, u"CheckBoxModifica"_s, u"Modifica"_s);
    riga->addWidget(m_modifica);
    // The reset comes and goes with the reserved commands: it keeps its place, away from OK, so
    // that showing it moves no button under the mouse.
    m_ripristina = pulsante(u"BitBtnRipristina"_s, u"Ripristina"_s,
                            u"Ripristina tutti i parametri di default del programma"_s);
    base::ui::tieniPosto({m_ripristina});
    riga->addStretch(1);
    m_ok = pulsante(u"BitBtnOk"_s, u"OK"_s);
    m_ok->setDefault(true);
    m_aiuto = pulsante(u"BitBtnHelp"_s, u"Help"_s);
    markHelpButton(m_aiuto);
    m_annulla = pulsante(u"BitBtnAnnulla"_s, u"Annulla"_s);
    m_mostraHelp = base::ui::makeCheckBox(pannello, u"CheckBoxHelp"_s, u"Info"_s);
    m_mostraHelp->setToolTip(u"Attiva o disattiva la visualizzazione dell'Help"_s);
    riga->addWidget(m_mostraHelp);
    m_ingrandisci = pulsante(u"SpeedButtonIngrandisci"_s, u"Ingrandisci"_s,
                             u"Ingrandisce la finestra dell'Help"_s);
    // Without an installed RTF viewer the enlarge button is marked unavailable.
    if (!serviziPrincipale().VisualizzaFileRtf)
        base::ui::markNotAvailable(m_ingrandisci, u"Visualizzatore non disponibile"_s);
    colonna->addWidget(pannello);

    connect(m_modifica, &QCheckBox::toggled, this, [this] { AggiornaControlliDatSys(); });
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_annulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ripristina, &QPushButton::clicked, this, [this] { ripristinaDefault(); });
    connect(m_aiuto, &QPushButton::clicked, m_contratto, &ContrattoFinestra::apriAiuto);
    // The panel drives the help text and the "Info" check box; MostraHelpTag and ultimoHelp go
    // through it.
    m_pannelloAiuto = new PannelloAiutoDatSys(m_help, m_mostraHelp, this);
    connect(m_ingrandisci, &QPushButton::clicked, m_pannelloAiuto,
            &PannelloAiutoDatSys::ingrandisci);

    // Only the pages side grows when the window is resized.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
}

// Each node's padre indexes an earlier entry of the same list, so a parent must come before its
// children: for nodes [A(padre -1), B(padre 0)], A goes at the root and B under voci[0], which is
// A. NodiAlberoPagine also fills selezionato with the code of the page to open first.
void TFormDatSys::CostruisciAlberoPagine()
{
    m_albero->clear();
    int selezionato = 0;
    QTreeWidgetItem* daSelezionare = nullptr;
    std::vector<QTreeWidgetItem*> voci;
    for (const NodoAlbero& n : NodiAlberoPagine(m_modo, selezionato)) {
        auto* voce = n.padre < 0 ? new QTreeWidgetItem(m_albero)
                                 : new QTreeWidgetItem(voci[std::size_t(n.padre)]);
        voce->setText(0, n.testo);
        voce->setData(0, Qt::UserRole, n.codice);
        if (n.codice == selezionato)
            daSelezionare = voce;
        voci.push_back(voce);
    }
    m_albero->expandAll();
    // Made current by code, so its page is shown here: the tree follows only the user.
    m_albero->setCurrentItem(daSelezionare);
    // If no node carries that code, daSelezionare stays null and no page is shown.
    nodoSelezionato(daSelezionare);
}

// The node's page code is kept in Qt::UserRole; a code with no page leaves the title and help
// unchanged.
void TFormDatSys::nodoSelezionato(QTreeWidgetItem* nodo)
{
    if (!nodo)
        return;
    const int codice = nodo->data(0, Qt::UserRole).toInt();
    if (!AttivaPaginaCodice(codice))
        return;
    m_titolo->setText(nodo->text(0));
    MostraHelpTag(codice);
}

// Returns false for a code with no page in m_pagine, so callers leave the title alone. Code 31
// also refreshes the control states on each visit.
bool TFormDatSys::AttivaPaginaCodice(int codice)
{
    const auto it = m_pagine.find(codice);
    if (it == m_pagine.end())
        return false;
    m_pagineStack->setCurrentWidget(it->second);
    m_codiceAttivo = codice;
    if (codice == 31)
        AggiornaControlliDatSys();
    return true;
}

// States are refreshed before loading so the right controls are visible, and again after, because
// the loaded check boxes change what StatiVociDatSys shows. The rounding edits get their text from
// the numeric value, not from a binding.
void TFormDatSys::ImpostazioniInControlli()
{
    AggiornaControlliDatSys();
    m_caricando = true;
    for (const Legame& l : m_legami)
        l.carica(m_valori);
    m_caricando = false;
    for (CodiceArrotondamento& c : m_codici)
        c.edit->setText(TestoArrotondamento(int(base::NumeroValore(c.legame->valore, &m_valori))));
    AggiornaControlliDatSys();
    m_indiceDaRifare = true;
}

// Every binding is written back into m_valori before it is returned, so the result holds the
// controls' current contents.
ValoriDatSys TFormDatSys::valori()
{
    for (const Legame& l : m_legami)
        l.salva(m_valori);
    return m_valori;
}

// A name found in m_posti uses its stored widget and may carry a caption; any other name is looked
// up as a child object. With soloAttiva only the widget's enabled state changes and its caption is
// left as it is.
void TFormDatSys::mostra(const QString& nome, bool si, bool soloAttiva)
{
    const auto it = m_posti.find(nome);
    QWidget* posto = it != m_posti.end() ? it->second.posto : findChild<QWidget*>(nome);
    if (soloAttiva) {
        posto->setEnabled(si);
        return;
    }
    posto->setVisible(si);
    if (it != m_posti.end() && it->second.didascalia)
        it->second.didascalia->setVisible(si);
}

// The server label's text follows the multi-user mode. StatiVociDatSys decides each named item
// from the check boxes (read by object name), the values and the date state. A save date is read
// from UltimoSalvataggio only the first time it is visible; the "caricata" flag keeps later
// refreshes from overwriting what the user typed, and ripristinaDefault clears it.
void TFormDatSys::AggiornaControlliDatSys()
{
    const bool multi = base::impostazioni().MultiutenteOk;
    m_etichettaServer->setText(multi ? u"Cartella Server"_s : u"Cartella Dati"_s);
    const auto spuntata = [this](const QString& n) {
        return findChild<QCheckBox*>(n)->isChecked();
    };
    for (const StatoVoceDatSys& s :
         StatiVociDatSys(spuntata, m_valori, multi, base::statoDate().DataGiornoPrimaOk))
        mostra(s.nome, s.si, s.soloAttiva);
    for (std::size_t i = 0; i < m_salva.size(); ++i) {
        QDateEdit* d = m_salva[i];
        if (!d->isHidden() && !d->property("caricata").toBool()) {
            d->setDate(DataDaChiave(m_valori.UltimoSalvataggio[i]));
            d->setProperty("caricata", true);
        }
    }
    m_indiceDaRifare = true;
}

// Unless tutte is set, items whose controls are hidden are left out. Visibility is judged against
// the item's own page, so items on pages not in view still count; a control that cannot be found
// counts as visible.
void TFormDatSys::CostruisciIndiceCerca(bool tutte)
{
    m_indice.clear();
    for (const VoceIndiceDatSys& v : VociIndiceDatSys()) {
        const QWidget* c = v.controllo.isEmpty() ? nullptr : findChild<QWidget*>(v.controllo);
        const auto visibile = [this, &v](const QString& nome) {
            const QWidget* w = findChild<QWidget*>(nome);
            return !w || w->isVisibleTo(m_pagine.at(v.codice));
        };
        if (!tutte && !VoceIndiceVisibile(v, visibile))
            continue;
        // A label by what it shows: the data folder's follows the multi-user mode.
        const auto* etichetta = qobject_cast<const QLabel*>(c);
        m_indice.append(RigaIndiceCerca(etichetta ? etichetta->text() : v.didascalia, v.codice));
    }
    m_indiceDaRifare = false;
}

// The index is rebuilt when it is stale or has fewer than two rows. A blank query returns before
// the list is cleared, so the previous results stay. m_risultatiCompleti keeps the full rows in
// list order, so list row i maps to its page code.
void TFormDatSys::CercaImpostazione()
{
    if (m_indice.size() < 2 || m_indiceDaRifare)
        CostruisciIndiceCerca();
    if (m_cerca->text().trimmed().isEmpty())
        return;
    m_risultati->clear();
    m_risultatiCompleti = shell::CercaImpostazione(m_indice, m_cerca->text());
    for (const QString& riga : m_risultatiCompleti) {
        auto* voce = new QListWidgetItem(DidascaliaRigaCerca(riga), m_risultati);
        voce->setToolTip(voce->text());
    }
}

// Out-of-range rows are ignored. The title comes from TitoloPaginaCodice, and the tree's current
// node is left where it is.
void TFormDatSys::ApriVoceCerca(int riga)
{
    if (riga < 0 || riga >= m_risultatiCompleti.size())
        return;
    const int codice = CodiceRigaCerca(m_risultatiCompleti.at(riga));
    if (AttivaPaginaCodice(codice)) {
        m_titolo->setText(TitoloPaginaCodice(codice));
        MostraHelpTag(codice);
    }
}

// Does nothing before the help panel exists.
void TFormDatSys::MostraHelpTag(int tag)
{
    if (m_pannelloAiuto)
        m_pannelloAiuto->mostra(tag);
}

int TFormDatSys::ultimoHelp() const
{
    return m_pannelloAiuto->ultimo();
}

// Each widget's hint is the help text of its "tagHelp" number; showEvent calls this once.
void TFormDatSys::impostaSuggerimentiHelp()
{
    for (QWidget* w : m_conSuggerimento)
        w->setToolTip(SuggerimentoHelpDatSys(w->property("tagHelp").toInt()));
}

// Hover, focus and clicks count only for widgets of this dialog. A press on a widget with
// "indiceCodice" opens the rounding chooser for that entry of m_codici and is consumed. A
// "tagHelp" number is shown on hover, and on focus or click only if "helpAlClic" is set.
bool TFormDatSys::eventFilter(QObject* oggetto, QEvent* evento)
{
    switch (evento->type()) {
        case QEvent::ToolTip:
            // Any hint of the application that carries "§" and a number names a help text.
            if (auto* w = qobject_cast<QWidget*>(oggetto)) {
                if (const int n = NumeroHelpSuggerimento(w->toolTip()); n > 0)
                    MostraHelpTag(n);
            }
            break;
        case QEvent::Enter:
        case QEvent::FocusIn:
        case QEvent::MouseButtonPress:
            if (auto* w = qobject_cast<QWidget*>(oggetto); w && w->window() == this) {
                const QVariant codice = w->property("indiceCodice");
                if (codice.isValid() && evento->type() == QEvent::MouseButtonPress) {
                    scegliCodice(m_codici[std::size_t(codice.toInt())]);
                    return true;
                }
                const QVariant tag = w->property("tagHelp");
                if (tag.isValid() &&
                    (evento->type() == QEvent::Enter || w->property("helpAlClic").toBool()))
                    MostraHelpTag(tag.toInt());
            }
            break;
        case QEvent::KeyPress:
            // Enter in the search opens the selected result instead of closing with OK.
            if (oggetto == m_cerca) {
                const int tasto = static_cast<QKeyEvent*>(evento)->key();
                if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
                    // With no current row (-1) the first result is opened; an empty list is
                    // stopped by ApriVoceCerca's range check.
                    ApriVoceCerca(std::max(m_risultati->currentRow(), 0));
                    return true;
                }
            }
            break;
        case QEvent::MouseButtonDblClick:
            if (oggetto == m_help->viewport() || oggetto == m_titolo) {
                m_pannelloAiuto->ingrandisci();
                return true;
            }
            break;
        default:
            break;
    }
    return QDialog::eventFilter(oggetto, evento);
}

// Done only on the first show: the tree width comes from the saved width and the tab's preferred
// width, and the pages get the rest, at least 1 pixel.
void TFormDatSys::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (m_mostrata)
        return;
    m_mostrata = true;
    const int sinistra = LarghezzaAlberoDatSys(width(), base::ultima().LarghezzaAlberoDatSys,
                                               m_schede->sizeHint().width());
    m_splitter->setSizes({sinistra, std::max(width() - sinistra, 1)});
    impostaSuggerimentiHelp();
    m_schede->setCurrentIndex(0);
    m_albero->setFocus();
}

// Runs once, for OK and for Annulla alike. The index is built with tutte set, so hidden items are
// saved too, and the tree width is kept for the next opening.
void TFormDatSys::done(int risultato)
{
    if (!m_chiusa) {
        m_chiusa = true;
        CostruisciIndiceCerca(true);
        SalvaIndiceCercaDatSys(m_indice);
        if (m_splitter->sizes().size() > 0)
            base::ultima().LarghezzaAlberoDatSys = m_splitter->sizes().at(0);
    }
    QDialog::done(risultato);
}

// valori() writes the bindings back first. On an error the dialog stays open on the field's page,
// its tree node is selected, and the control gets focus if it is visible.
void TFormDatSys::accept()
{
    // Stored, a text that is no number would read as 0: it is refused where it was typed.
    const std::optional<CampoErratoDatSys> errato = PrimoNumeroErrato(valori());
    if (!errato)
        return QDialog::accept();
    if (AttivaPaginaCodice(errato->pagina)) {
        m_titolo->setText(TitoloPaginaCodice(errato->pagina));
        base::ui::MostraVoceConDato(m_albero, Qt::UserRole, errato->pagina);
    }
    base::ErroreTrPiuTr(u"Valore numerico errato ("_s, errato->testo, u")"_s);
    if (auto* w = findChild<QWidget*>(errato->controllo); w && w->isVisibleTo(this))
        w->setFocus();
}

// Immediate buttons

void TFormDatSys::scegliCodice(CodiceArrotondamento& codice)
{
    // The chooser starts from the current number, and its choice goes straight into m_valori and
    // into the edit's text.
    const base::Valore& v = codice.legame->valore;
    const int scelto =
        ScegliArrotondamento(codice.etichetta, int(base::NumeroValore(v, &m_valori)));
    base::ImpostaNumeroValore(v, &m_valori, 0, scelto);
    codice.edit->setText(TestoArrotondamento(scelto));
}

// SceltaCartellaPulsante maps the button to its edit, dialog title and whether the path is stored
// relative. An absolute field takes whatever comes back. A relative field changes only when the
// choice differs from the text, through base::RendiRelativo, whose second argument is true only
// while m_interoPercorso is unchecked.
void TFormDatSys::scegliCartella(const QString& pulsante)
{
    const SceltaCartellaDatSys c =
        SceltaCartellaPulsante(pulsante, base::impostazioni().MultiutenteOk);
    auto* edit = findChild<QLineEdit*>(c.edit);
    const QString prima = edit->text();
    const QString scelta = serviziDatiSistema().ScegliCartella(prima, c.titolo);
    if (!c.relativa)
        edit->setText(scelta);
    else if (scelta != prima)
        edit->setText(base::RendiRelativo(scelta, !m_interoPercorso->isChecked()));
}

// After confirmation the stored defaults are reset and read back, and the dates are marked
// unloaded so they take the new values before the controls are refilled.
void TFormDatSys::ripristinaDefault()
{
    if (!base::DomandaTr(u"Confermi \"Ripristino\" parametri di default"_s))
        return;
    base::ImpostaDefaultSistema();
    m_valori = ValoriDaImpostazioni();
    for (QDateEdit* d : m_salva)
        d->setProperty("caricata", false);
    ImpostazioniInControlli();
}

// EseguiDatiSistema is given a routine that shows the dialog over the active window; it yields the
// values only on OK and nothing on Annulla.
bool ApriDatiSistema(int modo)
{
    return base::ui::entryPoint(
        [&] {
            return EseguiDatiSistema(modo, [](int m) -> std::optional<ValoriDatSys> {
                TFormDatSys dialogo(m, QApplication::activeWindow());
                if (dialogo.exec() != QDialog::Accepted)
                    return std::nullopt;
                return dialogo.valori();
            });
        },
        false);
}

}  // namespace shell::ui
