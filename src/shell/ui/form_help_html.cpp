/*
 * Shows the HTML manual, with an index tree on the left and a QTextBrowser on the right, and in
 * edit mode lets the user restructure that index. ApriHelpHtml is the entry point: it brings
 * forward a viewer already open, or loads the index file into the shared statoHelpHtml() state and
 * runs a modal dialog. Each tree item stores its position in indice.voci under ruoloVoce; every
 * edit (insert, rename, link change, drag move) changes the shared index, sets
 * IndiceHelpModificatoOk and rebuilds the tree through mostraIndice instead of touching items.
 * m_riempiendo mutes itemChanged while the tree is filled by code, and reject asks through
 * puoChiudere before unsaved index changes are dropped.
 */
#include "shell/ui/form_help_html.h"

#include "base/domanda.h"
#include "base/messaggi.h"
#include "base/routine_varie.h"
#include "base/traduzione.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "shell/avvio_programma.h"
#include "shell/indice_help.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_leggi_nome_link.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTextBrowser>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace shell::ui {

namespace {

// Role under which each tree item stores its position in statoHelpHtml().indice.voci; all handlers
// map items back to index entries through it.
constexpr int ruoloVoce = Qt::UserRole;

QString traduci(const QString& testo)
{
    return base::TraduciFrase(testo);
}

// The tooltip is set and translated only when one is given.
QPushButton* pulsante(QWidget* parent, const QString& nome, const QString& testo,
                      const QString& suggerimento = QString())
{
    QPushButton* p = base::ui::makeButton(parent, nome, traduci(testo));
    if (!suggerimento.isEmpty())
        p->setToolTip(traduci(suggerimento));
    return p;
}

// Adding the action to the widget is what makes it appear in the tree's context menu, since the
// tree uses Qt::ActionsContextMenu.
QAction* voceMenu(QWidget* parent, const QString& nome, const QString& testo)
{
    auto* a = new QAction(traduci(testo), parent);
    a->setObjectName(nome);
    parent->addAction(a);
    return a;
}

// An absolute URL that is neither a local file nor a qrc resource, such as an http address, is
// external and goes to apriIndirizzo; relative and file URLs stay in the viewer.
bool esterno(const QUrl& url)
{
    return !url.isRelative() && !url.isLocalFile() && url.scheme() != u"qrc"_s;
}

// Returns the first visible top-level help viewer, so ApriHelpHtml can reuse it rather than open a
// second one.
TFormHelpHtml* viewerAperto()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* f = qobject_cast<TFormHelpHtml*>(w); f && f->isVisible())
            return f;
    }
    return nullptr;
}

}  // namespace

AlberoIndiceHelp::AlberoIndiceHelp(QWidget* parent) : QTreeWidget(parent) {}

void AlberoIndiceHelp::dropEvent(QDropEvent* event)
{
    // The tree is rebuilt from the index, so Qt's own move never runs.
    const QTreeWidgetItem* trascinata = currentItem();
    const QTreeWidgetItem* destinazione = itemAt(event->position().toPoint());
    // The drop is accepted with the ignore action, so it is consumed but the view moves no item
    // itself.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    // A drop on empty space or on the dragged entry itself emits nothing; otherwise both index
    // positions are sent.
    if (trascinata && destinazione && trascinata != destinazione)
        emit voceTrascinata(trascinata->data(0, ruoloVoce).toInt(),
                            destinazione->data(0, ruoloVoce).toInt());
}

void AlberoIndiceHelp::keyPressEvent(QKeyEvent* event)
{
    // Enter is noted before the base class handles the key, and not while a title is being edited,
    // so confirming an edit does not also open the entry.
    const bool invio = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                       state() != EditingState;
    QTreeWidget::keyPressEvent(event);
    if (invio && currentItem())
        emit voceConfermata(currentItem());
}

TFormHelpHtml::TFormHelpHtml(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormHelpHtml"_s);
    setWindowTitle(base::AggiungiPrefissoTitolo(traduci(u"Help"_s)));
    setWindowFlags((windowFlags() | Qt::WindowMaximizeButtonHint) &
                   ~Qt::WindowContextHelpButtonHint);
    // Edit mode is read once here; which controls, triggers and drag options the viewer gets all
    // follow from it.
    const bool modifica = statoHelpHtml().ModificaHelpOk;

    auto* panel2 = new PannelloPulsanti(this);
    panel2->setObjectName(u"Panel2"_s);
    m_bitBtnInd = pulsante(panel2, u"BitBtn_Ind"_s, u"Indietro"_s);
    m_bitBtnInd->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    m_bitBtnAv = pulsante(panel2, u"BitBtn_Av"_s, u"Avanti"_s);
    m_bitBtnAv->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    // Right-to-left layout puts the forward arrow after the "Avanti" text.
    m_bitBtnAv->setLayoutDirection(Qt::RightToLeft);
    // Both start disabled; backwardAvailable and forwardAvailable enable them as the browser
    // builds a history.
    m_bitBtnInd->setEnabled(false);
    m_bitBtnAv->setEnabled(false);
    panel2->righe()->addWidget(m_bitBtnInd);
    panel2->righe()->addStretch(1);
    panel2->righe()->addWidget(m_bitBtnAv);

    auto* sinistra = new QWidget(this);
    m_treeView1 = new AlberoIndiceHelp(sinistra);
    m_treeView1->setObjectName(u"TreeView1"_s);
    m_treeView1->setHeaderHidden(true);
    m_treeView1->setMouseTracking(true);
    // Entries are never cut: the column takes the widest one and the pane scrolls.
    m_treeView1->setTextElideMode(Qt::ElideNone);
    m_treeView1->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_treeView1->header()->setStretchLastSection(false);
    // In edit mode a title is edited in place (F2, or a click on the entry already
    // selected); a double click changes title and link together.
    m_treeView1->setEditTriggers(modifica ? QAbstractItemView::EditKeyPressed |
                                                QAbstractItemView::SelectedClicked
                                          : QAbstractItemView::NoEditTriggers);
    // In edit mode a double click changes the link, so it does not also expand or collapse the
    // entry.
    m_treeView1->setExpandsOnDoubleClick(!modifica);
    QFont carattere = m_treeView1->font();
    carattere.setPixelSize(15);
    m_treeView1->setFont(carattere);
    m_treeView1->setContextMenuPolicy(Qt::ActionsContextMenu);
    if (modifica) {
        m_treeView1->setDragEnabled(true);
        m_treeView1->setAcceptDrops(true);
        m_treeView1->setDropIndicatorShown(true);
        m_treeView1->setDragDropMode(QAbstractItemView::InternalMove);
    } else {
        m_treeView1->setDragDropMode(QAbstractItemView::NoDragDrop);
    }

    m_groupBox2 = new QGroupBox(sinistra);
    m_groupBox2->setObjectName(u"GroupBox2"_s);
    m_esplora = pulsante(m_groupBox2, u"BitBtn_Esplora"_s, u"Esplora"_s,
                         u"Richiama il browser visualizzando l'argomento selezionato"_s);
    m_stampa = pulsante(m_groupBox2, u"BitBtn_Stampa"_s, u"Stampa"_s,
                        u"Stampa l'argomento visualizzato"_s);
    // Tight margins, so that the buttons leave the index its 185 px.
    auto* vista = new QHBoxLayout(m_groupBox2);
    vista->setContentsMargins(4, 4, 4, 4);
    vista->setSpacing(4);
    vista->addWidget(m_esplora);
    vista->addWidget(m_stampa);

    m_groupBox1 = new QGroupBox(traduci(u" Modifica "_s), sinistra);
    m_groupBox1->setObjectName(u"GroupBox1"_s);
    m_gruppo = pulsante(m_groupBox1, u"Button_Gruppo"_s, u"Gruppo"_s,
                        u"Inserisce un nuovo gruppo allo stesso livello di quello attivo"_s);
    m_sottogruppo = pulsante(m_groupBox1, u"Button_Sottogruppo"_s, u"Sottogruppo"_s,
                             u"Inserisce un sottogruppo al gruppo attivo"_s);
    m_salva = pulsante(m_groupBox1, u"Button_Salva"_s, u"Salva"_s);
    m_modLink = pulsante(m_groupBox1, u"Button_ModLink"_s, u"Mod. link"_s);
    auto* modifiche = new QGridLayout(m_groupBox1);
    modifiche->setContentsMargins(4, 4, 4, 4);
    modifiche->setSpacing(4);
    modifiche->addWidget(m_gruppo, 0, 0);
    modifiche->addWidget(m_sottogruppo, 0, 1);
    modifiche->addWidget(m_salva, 1, 0);
    modifiche->addWidget(m_modLink, 1, 1);

    auto* colonna = new QVBoxLayout(sinistra);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->addWidget(m_treeView1, 1);
    colonna->addWidget(m_groupBox2);
    colonna->addWidget(m_groupBox1);

    m_webBrowser1 = new QTextBrowser(this);
    m_webBrowser1->setObjectName(u"WebBrowser1"_s);
    // Clicked links are not followed by the browser; anchorClicked sends them to linkCliccato.
    m_webBrowser1->setOpenLinks(false);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(u"JvOutlookSplitter1"_s);
    m_splitter->addWidget(sinistra);
    m_splitter->addWidget(m_webBrowser1);
    m_splitter->setStretchFactor(1, 1);
    // 185 + 505 = 690, the dialog width set below.
    m_splitter->setSizes({185, 505});
    m_splitter->setChildrenCollapsible(false);
    impostaRuoloColore(m_splitter, RuoloColore::Divisore);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel2);
    layout->addWidget(m_splitter, 1);
    resize(690, 446);

    m_inserisciGruppo = voceMenu(m_treeView1, u"Inseriscigruppo1"_s, u"Inerisci Gruppo"_s);
    m_inserisciSottogruppo =
        voceMenu(m_treeView1, u"InserisciSottogruppo1"_s, u"Inserisci Sottogruppo"_s);
    m_salvaVoce = voceMenu(m_treeView1, u"Salva1"_s, u"Salva"_s);
    m_espandi = voceMenu(m_treeView1, u"Espandi1"_s, u"Espandi"_s);
    m_modificaLink = voceMenu(m_treeView1, u"ModificaLink1"_s, u"Modifica Link"_s);

    // The edit box and the view box are shown in turn; the three edit actions also show only in
    // edit mode, while Espandi and Modifica Link always show.
    m_groupBox1->setVisible(modifica);
    m_groupBox2->setVisible(!modifica);
    for (QAction* a : {m_inserisciGruppo, m_inserisciSottogruppo, m_salvaVoce})
        a->setVisible(modifica);
    // Esplora stays disabled until a local page is shown.
    m_esplora->setEnabled(false);

    m_contratto =
        new ContrattoFinestra(this, u"FormHelpHtml"_s, ContrattoFinestra::Tipo::Ridimensionabile);

    // Default name and link prompt; inserisci and ModificaLink call it through this member, so it
    // can be replaced.
    leggiNomeLink = [](QString& nome, QString& link) { return LeggiNomeLink(nome, link); };

    connect(m_bitBtnInd, &QPushButton::clicked, m_webBrowser1, &QTextBrowser::backward);
    connect(m_bitBtnAv, &QPushButton::clicked, m_webBrowser1, &QTextBrowser::forward);
    connect(m_webBrowser1, &QTextBrowser::backwardAvailable, m_bitBtnInd, &QWidget::setEnabled);
    connect(m_webBrowser1, &QTextBrowser::forwardAvailable, m_bitBtnAv, &QWidget::setEnabled);
    connect(m_webBrowser1, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
        // Links followed inside the page move the page "Esplora" opens too.
        if (url.isLocalFile()) {
            statoHelpHtml().UrlHelpCorrente = url.toLocalFile();
            m_esplora->setEnabled(true);
            // The tree selection follows the page now shown, also when it was reached by a link.
            selezionaVoceDi(url.toLocalFile());
        }
    });
    connect(m_webBrowser1, &QTextBrowser::anchorClicked, this, &TFormHelpHtml::linkCliccato);
    connect(m_esplora, &QPushButton::clicked, this, [] {
        const QString pagina = statoHelpHtml().UrlHelpCorrente;
        if (!pagina.isEmpty())
            apriIndirizzo(QUrl::fromLocalFile(pagina).toString());
    });
    connect(m_stampa, &QPushButton::clicked, this, [this] {
        QPrinter stampante;
        QPrintDialog dialogo(&stampante, this);
        if (dialogo.exec() == QDialog::Accepted)
            m_webBrowser1->print(&stampante);
    });
    connect(m_treeView1, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* voce) { apriVoce(voce); });
    // Not itemActivated: a double click activates the entry its first click has opened.
    connect(m_treeView1, &AlberoIndiceHelp::voceConfermata, this, [this](QTreeWidgetItem* voce) {
        // In edit mode Enter does not open the page; it is left to the editing keys.
        if (!statoHelpHtml().ModificaHelpOk)
            apriVoce(voce);
    });
    connect(m_treeView1, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (statoHelpHtml().ModificaHelpOk)
            ModificaLink();
    });
    // The newly current entry is expanded, so its subentries show.
    connect(m_treeView1, &QTreeWidget::currentItemChanged, this, [](QTreeWidgetItem* voce) {
        if (voce)
            voce->setExpanded(true);
    });
    connect(m_treeView1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* voce) {
        // Ignored while mostraIndice fills the tree, or while this handler writes a title back,
        // and outside edit mode.
        if (m_riempiendo || !statoHelpHtml().ModificaHelpOk)
            return;
        StatoHelpHtml& s = statoHelpHtml();
        const int i = voce->data(0, ruoloVoce).toInt();
        // The change flag is set only when ImpostaTitolo reports that the index title changed.
        if (ImpostaTitolo(s.indice, i, voce->text(0)))
            s.IndiceHelpModificatoOk = true;
        // A blank title shows as the index writes it.
        if (i >= 0 && i < static_cast<int>(s.indice.voci.size()) &&
            voce->text(0) != s.indice.voci[i].titolo) {
            // The guard stops this setText from entering the handler again.
            m_riempiendo = true;
            voce->setText(0, s.indice.voci[i].titolo);
            m_riempiendo = false;
        }
    });
    connect(m_treeView1, &AlberoIndiceHelp::voceTrascinata, this, [this](int da, int a) {
        if (!statoHelpHtml().ModificaHelpOk)
            return;
        // SpostaVoceIndice gives the moved entry's new position, or a negative value when the move
        // is refused; then the tree is left as it was.
        const int dove = SpostaVoceIndice(statoHelpHtml().indice, da, a);
        if (dove >= 0) {
            // A move is a change like any other: "Salva" writes it, closing asks about it.
            statoHelpHtml().IndiceHelpModificatoOk = true;
            mostraIndice(dove);
        }
    });
    connect(m_gruppo, &QPushButton::clicked, this, &TFormHelpHtml::Gruppo);
    connect(m_sottogruppo, &QPushButton::clicked, this, &TFormHelpHtml::Sottogruppo);
    connect(m_salva, &QPushButton::clicked, this, &TFormHelpHtml::Salva);
    connect(m_modLink, &QPushButton::clicked, this, &TFormHelpHtml::ModificaLink);
    connect(m_inserisciGruppo, &QAction::triggered, this, &TFormHelpHtml::Gruppo);
    connect(m_inserisciSottogruppo, &QAction::triggered, this, &TFormHelpHtml::Sottogruppo);
    connect(m_salvaVoce, &QAction::triggered, this, &TFormHelpHtml::Salva);
    connect(m_espandi, &QAction::triggered, m_treeView1, &QTreeView::expandAll);
    connect(m_modificaLink, &QAction::triggered, this, &TFormHelpHtml::ModificaLink);

    mostraIndice();
    // The index starts 185 px wide; long titles scroll sideways or the divider widens it.
    resize(std::max(width(), 185 + 505), height());
    m_splitter->setSizes({185, width() - 185});
    m_treeView1->setFocus();
}

// Rebuilds the whole tree from the index. ultimi holds the last item of each depth; a level deeper
// than the previous entry's level plus one is clamped: levels 0 then 2 make the second a child of
// the first. A later level 1 cuts ultimi to one item and hangs the entry under the last top-level
// item.
void TFormHelpHtml::mostraIndice(int selezionata)
{
    const IndiceHelp& indice = statoHelpHtml().indice;
    const bool modifica = statoHelpHtml().ModificaHelpOk;
    m_riempiendo = true;
    m_treeView1->clear();
    std::vector<QTreeWidgetItem*> ultimi;
    QTreeWidgetItem* corrente = nullptr;
    for (int i = 0; i < static_cast<int>(indice.voci.size()); ++i) {
        const VoceIndiceHelp& v = indice.voci[i];
        const int livello = std::min<int>(v.livello, static_cast<int>(ultimi.size()));
        ultimi.resize(livello);
        auto* voce =
            livello == 0 ? new QTreeWidgetItem(m_treeView1) : new QTreeWidgetItem(ultimi.back());
        voce->setText(0, v.titolo);
        voce->setData(0, ruoloVoce, i);
        // Drag and drop flags are set on every item, but only the view's drag mode, set in edit
        // mode, lets them be used.
        voce->setFlags(voce->flags() | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
        if (modifica)
            voce->setFlags(voce->flags() | Qt::ItemIsEditable);
        ultimi.push_back(voce);
        if (i == selezionata)
            corrente = voce;
    }
    m_riempiendo = false;
    // The ancestors are expanded first so the selected entry is visible when it becomes current.
    if (corrente) {
        for (QTreeWidgetItem* p = corrente->parent(); p; p = p->parent())
            p->setExpanded(true);
        m_treeView1->setCurrentItem(corrente);
    }
}

int TFormHelpHtml::voceCorrente() const
{
    const QTreeWidgetItem* voce = m_treeView1->currentItem();
    // -1 when nothing is selected; callers check the range before using it.
    return voce ? voce->data(0, ruoloVoce).toInt() : -1;
}

void TFormHelpHtml::ApriPaginaManuale(const QString& pagina)
{
    mostraFile(
        FilePaginaManuale(pagina, statoHelpHtml().ModificaHelpOk, QDateTime::currentDateTime()));
}

void TFormHelpHtml::disabilitaEsplora()
{
    m_esplora->setEnabled(false);
}

void TFormHelpHtml::mostraFile(const QString& file)
{
    // An empty or missing file name shows a message in the page area, clears the current page and
    // disables Esplora.
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        // No manual at all: say so where the page would be.
        m_webBrowser1->setHtml(u"<p>"_s + traduci(u"Pagina non trovata:"_s) + u"<br>"_s +
                               file.toHtmlEscaped() + u"</p>"_s);
        statoHelpHtml().UrlHelpCorrente.clear();
        m_esplora->setEnabled(false);
        return;
    }
    // The page is loaded as a local file, so sourceChanged also records it and updates the tree
    // selection.
    m_webBrowser1->setSource(QUrl::fromLocalFile(file));
    statoHelpHtml().UrlHelpCorrente = file;
    m_esplora->setEnabled(true);
}

// Selects the first entry whose openable link resolves to this file. If the current entry already
// names the same file, it keeps the selection, so clicking one of two entries for one page does
// not jump to the other.
void TFormHelpHtml::selezionaVoceDi(const QString& file)
{
    const StatoHelpHtml& s = statoHelpHtml();
    const QTreeWidgetItem* corrente = m_treeView1->currentItem();
    for (QTreeWidgetItemIterator it(m_treeView1); *it; ++it) {
        const int i = (*it)->data(0, ruoloVoce).toInt();
        const QString link = TestoLink(s.indice, s.indice.voci[i].numero);
        if (!LinkApribile(link) || PercorsoManualeHtml(link, s.ModificaHelpOk) != file)
            continue;
        // The entry clicked keeps the selection when another one names the same page.
        if (corrente && corrente != *it) {
            const int c = corrente->data(0, ruoloVoce).toInt();
            if (PercorsoManualeHtml(TestoLink(s.indice, s.indice.voci[c].numero),
                                    s.ModificaHelpOk) == file)
                return;
        }
        for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
            p->setExpanded(true);
        m_treeView1->setCurrentItem(*it);
        return;
    }
}

void TFormHelpHtml::apriVoce(QTreeWidgetItem* voce)
{
    if (!voce)
        return;
    const StatoHelpHtml& s = statoHelpHtml();
    const int i = voce->data(0, ruoloVoce).toInt();
    // A position outside the index opens nothing, and so does a link LinkApribile rejects; the
    // entry is still selected by the click.
    if (i < 0 || i >= static_cast<int>(s.indice.voci.size()))
        return;
    const QString link = TestoLink(s.indice, s.indice.voci[i].numero);
    if (LinkApribile(link))
        ApriPaginaManuale(link);
}

void TFormHelpHtml::linkCliccato(const QUrl& url)
{
    if (esterno(url)) {
        apriIndirizzo(url.toString());
        return;
    }
    // A link made only of a fragment scrolls within the current page.
    if (url.toString().startsWith(u'#')) {
        m_webBrowser1->scrollToAnchor(url.fragment());
        return;
    }
    // Relative links resolve against the page shown: from manual/a/b.html, "../c.html" gives
    // manual/c.html, relative path "c.html"; a link leading out of the manual's folder gives a
    // path starting with "..".
    const QUrl risolto = m_webBrowser1->source().resolved(url);
    const QString relativo = QDir(CartellaManualeHtml(statoHelpHtml().ModificaHelpOk))
                                 .relativeFilePath(risolto.toLocalFile());
    // Non-local targets and targets outside the manual's folder are loaded directly.
    if (!risolto.isLocalFile() || relativo.startsWith(u".."_s)) {
        m_webBrowser1->setSource(risolto);
        return;
    }
    // Through the manual's folder: names match without case, and a page the manual lacks
    // is logged as a missing topic.
    ApriPaginaManuale(relativo);
    // A fragment on a manual link is applied after the page is opened.
    if (risolto.hasFragment())
        m_webBrowser1->scrollToAnchor(risolto.fragment());
}

void TFormHelpHtml::inserisci(bool sottogruppo)
{
    StatoHelpHtml& s = statoHelpHtml();
    const int selezionata = voceCorrente();
    // A selection is needed unless the index is empty, in which case the first entry is inserted
    // without one.
    if (selezionata < 0 && !s.indice.voci.empty())
        return;
    QString nome;
    QString link;
    if (!leggiNomeLink(nome, link))
        return;
    const int numero = NuovoNumeroLink(s.indice);
    // A zero from NuovoNumeroLink means no link number is free; nothing is inserted.
    if (numero == 0) {
        base::MessaggioOk(QString(), u"Errore: Max lista link ="_s + QString::number(MaxLinkHelp),
                          false);
        return;
    }
    // The entry is inserted with an empty title, then ImpostaLink gives it the name and link the
    // user entered, and the tree is rebuilt with it selected.
    const int dove = sottogruppo ? InserisciSottogruppo(s.indice, selezionata, numero, QString())
                                 : InserisciGruppo(s.indice, selezionata, numero, QString());
    (void)ImpostaLink(s.indice, dove, nome, link);
    s.IndiceHelpModificatoOk = true;
    mostraIndice(dove);
}

void TFormHelpHtml::Gruppo()
{
    inserisci(false);
}

void TFormHelpHtml::Sottogruppo()
{
    inserisci(true);
}

void TFormHelpHtml::ModificaLink()
{
    StatoHelpHtml& s = statoHelpHtml();
    const int i = voceCorrente();
    if (i < 0 || i >= static_cast<int>(s.indice.voci.size()))
        return;
    // The prompt starts from the entry's current title and link; cancelling it leaves the index
    // unchanged.
    QString nome = s.indice.voci[i].titolo;
    QString link = TestoLink(s.indice, s.indice.voci[i].numero);
    if (!leggiNomeLink(nome, link))
        return;
    (void)ImpostaLink(s.indice, i, nome, link);
    s.IndiceHelpModificatoOk = true;
    mostraIndice(i);
}

void TFormHelpHtml::Salva()
{
    StatoHelpHtml& s = statoHelpHtml();
    // An index file that exists but could not be read at opening is overwritten only after the
    // user confirms.
    if (s.IndiceNonLetto && QFileInfo::exists(s.FileIndiceHelp) &&
        !base::Domanda(u"Il file "_s + s.FileIndiceHelp +
                       u" non è stato letto: sostituirlo con l'indice mostrato"_s))
        return;
    const platform::Result scritto = SalvaIndiceHelp(s.FileIndiceHelp, s.indice);
    // On a failed write the change flag stays set, so puoChiudere keeps the dialog open.
    if (!scritto.ok) {
        base::ErroreTrPiu(u"Scrittura non riuscita: "_s, s.FileIndiceHelp);
        return;
    }
    s.IndiceNonLetto = false;
    // What was saved is what the index holds now, as the next opening will read it.
    s.indice = LeggiIndiceHelp(RigheIndiceHelp(s.indice));
    s.IndiceHelpModificatoOk = false;
    // The same position is selected again after the tree is rebuilt.
    mostraIndice(voceCorrente());
}

bool TFormHelpHtml::puoChiudere()
{
    const StatoHelpHtml& s = statoHelpHtml();
    // Outside edit mode, or with no unsaved change, the dialog closes without asking.
    if (!s.ModificaHelpOk || !s.IndiceHelpModificatoOk)
        return true;
    switch (base::ChiediSalvaModifiche()) {
        case base::RispostaSi:
            Salva();
            // After Sì the dialog closes only if the save succeeded and cleared the change flag.
            return !statoHelpHtml().IndiceHelpModificatoOk;
        case base::RispostaNo:
            return true;
        default:
            // Any other answer keeps the dialog open.
            return false;
    }
}

void TFormHelpHtml::reject()
{
    // Escape also comes through here, so unsaved index changes are asked about first.
    if (puoChiudere())
        QDialog::reject();
}

void ApriHelpHtml(bool modifica, const QString& titolo, const QString& indice,
                  const QString& pagina)
{
    base::ui::entryPoint([&] {
        // A viewer already open is reused: in view mode it moves to the requested page, in edit
        // mode it is only brought forward.
        if (TFormHelpHtml* aperto = viewerAperto()) {
            if (!statoHelpHtml().ModificaHelpOk)
                aperto->ApriPaginaManuale(pagina);
            aperto->raise();
            aperto->activateWindow();
            return;
        }
        StatoHelpHtml& s = statoHelpHtml();
        // Shared state is reset before the index is loaded, so nothing from an earlier session
        // carries over.
        s.IndiceHelpModificatoOk = false;
        s.ModificaHelpOk = modifica;
        s.FileIndiceHelp = PercorsoManualeHtml(indice, modifica);
        s.UrlHelpCorrente.clear();
        // Without an index the tree is empty and the page still opens; one that is there
        // and cannot be read is said so.
        const platform::Result letto = CaricaIndiceHelp(s.FileIndiceHelp, s.indice);
        // An absent index file is not an error; only one that exists and failed to load is
        // reported and marks the index as unread for Salva.
        s.IndiceNonLetto = !letto.ok && QFileInfo::exists(s.FileIndiceHelp);
        if (s.IndiceNonLetto)
            base::ErroreTrPiu(u"Lettura file "_s, s.FileIndiceHelp + u": "_s + letto.message);
        TFormHelpHtml finestra(QApplication::activeWindow());
        finestra.setWindowTitle(base::AggiungiPrefissoTitolo(traduci(titolo)));
        // In edit mode no page is opened at the start.
        if (!modifica)
            finestra.ApriPaginaManuale(pagina);
        // "Esplora" waits for a page the user opens from the index or by a link.
        finestra.disabilitaEsplora();
        // The dialog lives on the stack and exec blocks until it closes.
        finestra.exec();
    });
}

void ApriManuale()
{
    ApriHelpHtml(false, u"Help"_s, u"IndiceHelp.txt"_s, PaginaInizialeHelp());
}

void ApriPaginaHelp(const QString& argomento)
{
    const QString pagina = PaginaArgomento(argomento);
    // A topic with no page opens the whole manual at its start page.
    if (pagina.isEmpty())
        ApriManuale();
    else
        ApriHelpHtml(false, u"Help"_s, u"IndiceHelp.txt"_s, pagina);
}

}  // namespace shell::ui
