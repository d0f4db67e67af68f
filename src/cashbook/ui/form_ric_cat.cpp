/*
 * Shows a groups tree for one archive (the groups used by the search, or the groups that give the
 * movement codes), lets the user browse, edit and choose a node, and writes it back to the groups
 * file. ApriGruppiCodici clears the shared StatoGruppi results and runs the dialog. The
 * constructor loads the file into the tree and keeps a snapshot of it. scegli or Button_SavClick
 * set the result, and SalvaGruppi numbers the nodes, may rewrite the codes table, and saves. The
 * tree and the node vectors convert both ways in depth-first preorder by level: nodi fills an
 * optional items vector in the same order as the nodes, and applicaNumeri relies on that order.
 * StatoGruppi, shared across openings, keeps the expand and help choices, the import folder, the
 * chosen path and whether the codes were rewritten.
 */
#include "cashbook/ui/form_ric_cat.h"

#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/cursore_attesa.h"
#include "base/ui/entry_point.h"
#include "base/ui/scelta_utente.h"
#include "base/ui/testo_rtf.h"
#include "cashbook/conto.h"
#include "cashbook/conto_attivo.h"
#include "platform/paths.h"
#include "platform/state_reset.h"
#include "report/scelta_file.h"
#include "report/ui/controlli_ui.h"
#include "shell/avvio_programma.h"
#include "shell/ui/contratto_finestra.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace cashbook::ui {

namespace {

// Each item keeps its node number under this role in column 0, beside the text.
constexpr int ruoloNumero = Qt::UserRole;

QTreeWidgetItem* nuovoItem(const TNodoGruppo& n)
{
    auto* item = new QTreeWidgetItem(QStringList{n.testo});
    item->setData(0, ruoloNumero, n.numero);
    // Every item is editable, but edits are only possible through the edit triggers that
    // applicaModifica sets.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    return item;
}

// The families' pictures: the letter their codes start with, in the code editor's colours.
QIcon iconaFamiglia(int immagine)
{
    // Built once, on the first call. Index 0 is the green E, 1 the red U and 2 the navy X,
    // matching the order of famiglie.
    static const std::array<QIcon, 3> icone = [] {
        std::array<QIcon, 3> out;
        const std::array<std::pair<QChar, QColor>, 3> famiglie = {
            std::pair{u'E', QColor(0, 128, 0)}, std::pair{u'U', QColor(Qt::red)},
            std::pair{u'X', QColor(0, 0, 128)}};
        for (std::size_t k = 0; k < famiglie.size(); ++k) {
            QPixmap p(16, 16);
            p.fill(Qt::transparent);
            QPainter pittore(&p);
            pittore.setRenderHint(QPainter::Antialiasing);
            pittore.setPen(Qt::NoPen);
            pittore.setBrush(famiglie[k].second);
            pittore.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
            pittore.setPen(Qt::white);
            QFont f = pittore.font();
            f.setBold(true);
            f.setPixelSize(11);
            pittore.setFont(f);
            pittore.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString(famiglie[k].first));
            // The painter is ended before the pixmap is handed to QIcon, so the picture is
            // complete when it is copied.
            pittore.end();
            out[k] = QIcon(p);
        }
        return out;
    }();
    // Any value outside 0..2 gives a null icon, so such nodes show no picture.
    return immagine >= 0 && immagine < 3 ? icone[std::size_t(immagine)] : QIcon();
}

// Depth-first preorder: top-level nodes get level 0 and each child one more than its parent. When
// items is given, it grows in step with nodi, so the same index names the same node in both.
void visita(QTreeWidgetItem* item, int livello, std::vector<TNodoGruppo>& nodi,
            std::vector<QTreeWidgetItem*>* items)
{
    nodi.push_back(TNodoGruppo{livello, item->data(0, ruoloNumero).toInt(), item->text(0)});
    if (items)
        items->push_back(item);
    for (int k = 0; k < item->childCount(); ++k)
        visita(item->child(k), livello + 1, nodi, items);
}

/// The same nodes; a number the tree gave a node read unnumbered is no change.
bool stessoAlbero(const std::vector<TNodoGruppo>& letti, const std::vector<TNodoGruppo>& ora)
{
    // The four-iterator std::equal also requires equal lengths. With the same level and text, read
    // {0, 0, "Casa"} matches {0, 5, "Casa"}, but read {0, 3, "Casa"} does not match {0, 5,
    // "Casa"}.
    return std::equal(letti.begin(), letti.end(), ora.begin(), ora.end(),
                      [](const TNodoGruppo& a, const TNodoGruppo& b) {
                          return a.livello == b.livello && a.testo == b.testo &&
                                 (a.numero == 0 || a.numero == b.numero);
                      });
}

}  // namespace

StatoGruppi& statoGruppi()
{
    // On the first call a StateReset is built with a lambda that assigns a default StatoGruppi to
    // this same object.
    static const platform::StateReset reset{[] { statoGruppi() = {}; }};
    static StatoGruppi s;
    return s;
}

bool EsisteFileGruppi(bool categorie, int archivio)
{
    // The name from NomeFileGruppi is resolved through findExistingPath before the existence
    // check, and the constructor tests m_alberoProprio the same way.
    return QFileInfo::exists(platform::findExistingPath(NomeFileGruppi(categorie, archivio)));
}

bool EsisteFileCategoria(int archivio)
{
    return EsisteFileGruppi(true, archivio);
}

int ApriGruppiCodici(int archivio, int tipoArchivio, bool associa, bool pulsantePassa,
                     bool categorie, bool modifica)
{
    StatoGruppi& s = statoGruppi();
    // Both results are cleared before each opening, so afterwards the caller sees only what this
    // session set.
    s.PercorsoGruppo.clear();
    s.codiciRiscritti = false;
    // entryPoint gets -3 alongside the lambda, the same value Button_SavClick returns for "save
    // and exit".
    return base::ui::entryPoint(
        [&] {
            TFormRicCat finestra(archivio, associa, pulsantePassa, categorie, modifica,
                                 QApplication::activeWindow(), tipoArchivio);
            finestra.exec();
            return finestra.risultato();
        },
        -3);
}

TFormRicCat::TFormRicCat(int archivio, bool associa, bool pulsantePassa, bool categorie,
                         bool modifica, QWidget* parent, int tipoArchivio)
    : QDialog(parent),
      m_archivio(archivio),
      m_tipoArchivio(tipoArchivio),
      m_associa(associa),
      m_categorie(categorie)
{
    setObjectName(u"FormRicCat"_s);
    // One stored size per mode: the two trees differ in width and depth.
    auto* contratto =
        new shell::ui::ContrattoFinestra(this, categorie ? u"FormRicCatS"_s : u"FormRicCatN"_s,
                                         shell::ui::ContrattoFinestra::Tipo::Ridimensionabile);
    // The two stored sizes are read under separate names, FormRicCatS and FormRicCatN.
    contratto->setLarghezzaMinima(465);
    const int gestione = base::impostazioni().GestioneCodiciMov;

    m_albero = new QTreeWidget(this);
    m_albero->setObjectName(u"TreeView1"_s);
    m_albero->setHeaderHidden(true);
    m_etichetta = new QLabel(this);
    m_etichetta->setObjectName(u"Label1"_s);
    m_nomeBreve = new QLabel(this);
    m_nomeBreve->setObjectName(u"StaticText1"_s);
    // Watched by eventFilter: a double click on this truncated label copies the full node text
    // into the name field.
    m_nomeBreve->installEventFilter(this);
    m_nome = new QLineEdit(this);
    m_nome->setObjectName(u"Edit1"_s);
    m_pannelloHelp = new QTextEdit(this);
    m_pannelloHelp->setObjectName(u"RichEdit1"_s);
    m_pannelloHelp->setReadOnly(true);

    auto bottone = [this](const QString& nome, const QString& testo, const QString& hint) {
        QPushButton* b = base::ui::makeButton(this, nome, testo);
        b->setToolTip(hint);
        return b;
    };
    auto* gruppo = bottone(u"BitBtn3"_s, u"Gruppo"_s,
                           u"Inserisce un nuovo gruppo allo stesso livello di quello attivo"_s);
    auto* sottogruppo =
        bottone(u"BitBtn4"_s, u"Sottogr."_s, u"Inserisce un sottogruppo al gruppo attivo"_s);
    auto* rinomina = bottone(u"JvXPButton1"_s, u"Rinomina"_s, QString());
    auto* cancella = bottone(u"BitBtn5"_s, u"Cancella"_s, QString());
    m_importa = bottone(u"Button_Imp"_s, u"Importa"_s, u"Importa i codici da un altro Conto"_s);
    m_riassegna = bottone(u"Button_Riass"_s, u"Riassegna sottogruppi"_s, QString());
    auto* stampa = bottone(u"Button_St"_s, u"Stampa"_s, QString());
    m_soloTesto = base::ui::makeCheckBox(this, u"CheckBox_SoloTxt"_s, u"solo testo"_s);
    m_orizzontale = base::ui::makeCheckBox(this, u"CheckBox_Orizz"_s, u"orizzontale"_s);
    m_help = base::ui::makeCheckBox(this, u"CheckBox_Help"_s, u"Help"_s);
    m_help->setChecked(statoGruppi().help);
    m_esporta = base::ui::makeCheckBox(this, u"CheckBox3"_s, u"Esporta nella tabella codici"_s);
    // With GestioneCodiciMov 1 the export box stays hidden but checked. SalvaGruppi exports in
    // that mode anyway.
    m_esporta->setVisible(!categorie && gestione == 2);
    m_esporta->setChecked(!categorie && (gestione == 1 || gestione == 2));
    m_modifica = base::ui::makeCheckBox(this, u"CheckBox1"_s, u"Modifica"_s);
    m_modifica->setChecked(modifica);
    // A dialog opened in edit mode cannot leave it: the box is checked and hidden.
    m_modifica->setVisible(!modifica);
    m_espandi = base::ui::makeCheckBox(this, u"CheckBox2"_s, u"Espandi"_s);
    // The box starts from the expand choice stored for this mode, and done writes it back.
    m_espandi->setChecked(espandiRicordato());
    m_seleziona = bottone(u"BitBtn1"_s, u"Seleziona"_s, QString());
    m_seleziona->setVisible(!modifica);
    auto* tutti = bottone(u"Button_tutti"_s, categorie ? u"-> Ricerca"_s : u"-> Tabella"_s,
                          categorie ? u"Passa alla finestra di ricerca senza fare nessuna "
                                      u"selezione"_s
                                    : u"Passa alla tabella dei codici movimento senza fare "
                                      u"nessuna selezione"_s);
    tutti->setVisible(pulsantePassa && (categorie || gestione == 2));
    m_salva = bottone(u"Button_Sav"_s, u"Salva ed Esci"_s,
                      modifica ? u"Salva le variazioni effettuate ed esce"_s
                               : u"Salva le variazioni effettuate ed esce senza selezionare "
                                 u"alcun gruppo"_s);
    auto* annulla = bottone(u"BitBtn2"_s, u"Annulla"_s, QString());

    m_inserisci = new QLabel(u"Inserisci"_s, this);
    m_inserisci->setObjectName(u"Label2"_s);
    m_inserisci->setEnabled(false);
    // m_editing widgets are shown only in edit mode. m_suNodo buttons are enabled only while the
    // node on show has text.
    m_editing = {m_nome,   m_inserisci, gruppo,      sottogruppo, rinomina,
                 cancella, stampa,      m_soloTesto, m_salva};
    m_suNodo = {gruppo, sottogruppo, rinomina, cancella, m_seleziona};

    auto* comandi = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(m_inserisci), static_cast<QWidget*>(gruppo),
                       static_cast<QWidget*>(sottogruppo), static_cast<QWidget*>(rinomina),
                       static_cast<QWidget*>(cancella)})
        comandi->addWidget(w);
    auto* opzioni = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(m_modifica), static_cast<QWidget*>(m_espandi),
                       static_cast<QWidget*>(m_help)})
        opzioni->addWidget(w);
    opzioni->addStretch();
    auto* importazione = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(m_importa), static_cast<QWidget*>(m_riassegna),
                       static_cast<QWidget*>(m_esporta)})
        importazione->addWidget(w);
    importazione->addStretch();
    auto* stampe = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(stampa), static_cast<QWidget*>(m_soloTesto),
                       static_cast<QWidget*>(m_orizzontale)})
        stampe->addWidget(w);
    stampe->addStretch();
    auto* basso = new QHBoxLayout;
    basso->addWidget(tutti);
    basso->addStretch();
    for (QPushButton* b : {m_seleziona, m_salva, annulla})
        basso->addWidget(b);
    auto* centro = new QHBoxLayout;
    centro->addWidget(m_albero, 3);
    centro->addWidget(m_pannelloHelp, 2);
    auto* nomi = new QHBoxLayout;
    nomi->addWidget(m_etichetta, 1);
    nomi->addWidget(m_nomeBreve);
    auto* v = new QVBoxLayout(this);
    v->addLayout(centro, 1);
    v->addLayout(nomi);
    v->addWidget(m_nome);
    v->addLayout(comandi);
    v->addLayout(opzioni);
    v->addLayout(importazione);
    v->addLayout(stampe);
    v->addLayout(basso);

    // A plain click both shows the node and, outside edit mode, chooses it (see TreeView1Click).
    connect(m_albero, &QTreeWidget::itemClicked, this, &TFormRicCat::TreeView1Click);
    // The keys move through the groups as the mouse does; Enter, like a double click, chooses.
    // The node Qt makes current when the tree takes the focus is not selected: until the user
    // reaches a node, Enter neither shows nor chooses one.
    base::ui::SeguiSceltaUtente(m_albero, [this](const QModelIndex&) {
        if (QTreeWidgetItem* item = m_albero->currentItem(); item && item->isSelected())
            mostraNodo(item);
    });
    connect(m_albero, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        if (!m_modifica->isChecked() && item && item->isSelected())
            scegli(false);
    });
    connect(gruppo, &QPushButton::clicked, this, [this] { aggiungi(false); });
    connect(sottogruppo, &QPushButton::clicked, this, [this] { aggiungi(true); });
    connect(rinomina, &QPushButton::clicked, this, &TFormRicCat::JvXPButton1Click);
    connect(cancella, &QPushButton::clicked, this, &TFormRicCat::BitBtn5Click);
    connect(m_salva, &QPushButton::clicked, this, &TFormRicCat::Button_SavClick);
    connect(annulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_seleziona, &QPushButton::clicked, this, [this] { scegli(false); });
    connect(tutti, &QPushButton::clicked, this, [this] { scegli(true); });
    connect(m_importa, &QPushButton::clicked, this, &TFormRicCat::Button_ImpClick);
    connect(m_riassegna, &QPushButton::clicked, this, &TFormRicCat::Button_RiassClick);
    connect(stampa, &QPushButton::clicked, this, &TFormRicCat::Button_StClick);
    connect(m_modifica, &QCheckBox::clicked, this, &TFormRicCat::applicaModifica);
    connect(m_help, &QCheckBox::clicked, this, &TFormRicCat::applicaModifica);
    connect(m_espandi, &QCheckBox::clicked, this, &TFormRicCat::CheckBox2Click);
    connect(m_orizzontale, &QCheckBox::clicked, this, &TFormRicCat::CheckBox2Click);
    connect(m_soloTesto, &QCheckBox::clicked, this, &TFormRicCat::applicaModifica);
    // The folder offered is the last import folder. When none has been used yet, it is the folder
    // of the active account's codes file.
    scegliFile = [this] {
        QString cartella = statoGruppi().cartellaImporta;
        if (cartella.isEmpty())
            cartella = platform::findExistingPath(
                QFileInfo(platform::toInternalPath(percorsoCodici(contoAttivo()))).absolutePath());
        if (!report::ScegliFileApri(u"Copia da ..."_s, QString(), cartella, u"gmv"_s,
                                    u"Codici Movimenti |*.gmv"_s))
            return QString();
        return report::statoSceltaFile().FileScelto;
    };

    // m_marca and m_lettoInParte come from this read and are used again when saving. The snapshot
    // in m_caricati is what stessoAlbero compares against.
    const FileGruppi file = CaricaGruppi(categorie, archivio);
    m_marca = file.marca;
    m_lettoInParte = file.lettoInParte;
    caricaAlbero(file.nodi);
    m_caricati = nodi();
    // m_alberoProprio is true when the account has its own groups file. In that case, for codes,
    // m_codiciDati records the codes the tree gave at opening.
    m_alberoProprio =
        QFileInfo::exists(platform::findExistingPath(NomeFileGruppi(categorie, archivio)));
    if (m_alberoProprio && !categorie)
        m_codiciDati = CodiciDaGruppi(m_caricati);
    applicaModifica();
    // The node buttons stay disabled until mostraNodo shows a node with text.
    for (QPushButton* b : m_suNodo)
        b->setEnabled(false);
    CheckBox2Click();

    const QString prefisso = base::statoRoutineVarie().PrefissoTitoli;
    setWindowTitle(categorie
                       ? prefisso + u"Gruppi per la Ricerca"_s
                       : prefisso + u"Codici Movimento: "_s + statoContoAttivo().DesContoAttivo);
    resize(520, 560);
}

// Returns a reference so that done can store the choice. Codes use a single flag. Categories use a
// slot per archive type: 0 uses slot 0, 1 uses slot 1, 6 uses slot 2, and any other type uses slot
// 3.
bool& TFormRicCat::espandiRicordato() const
{
    StatoGruppi& s = statoGruppi();
    if (!m_categorie)
        return s.espandiCodici;
    switch (m_tipoArchivio) {
        case 0:
            return s.espandiCategorie[0];
        case 1:
            return s.espandiCategorie[1];
        case 6:
            return s.espandiCategorie[2];
        default:
            return s.espandiCategorie[3];
    }
}

void TFormRicCat::aggiornaImmagine(QTreeWidgetItem* item) const
{
    item->setIcon(0, iconaFamiglia(ImmagineNodo(item->text(0), m_categorie)));
}

void TFormRicCat::caricaHelp()
{
    // Page 1 or 2 for categories, 3 or 4 for codes, the higher one in edit mode. For example,
    // codes being edited load page 4.
    const int n = (m_categorie ? 1 : 3) + (m_modifica->isChecked() ? 1 : 0);
    const QString percorso = base::PercorsoRtfHelp(u"FormRicCat"_s, n);
    platform::RtfDocument documento;
    // Without the mode's text the pane stays empty rather than showing the other mode's.
    m_pannelloHelp->clear();
    if (QFileInfo::exists(percorso) && base::ui::loadRtfFile(percorso, documento))
        base::ui::fillTextDocument(documento, *m_pannelloHelp->document());
}

void TFormRicCat::done(int r)
{
    // done runs for both accept and reject, so the expand and help choices are kept however the
    // window closes.
    espandiRicordato() = m_espandi->isChecked();
    statoGruppi().help = m_help->isChecked();
    QDialog::done(r);
}

bool TFormRicCat::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == m_nomeBreve && evento->type() == QEvent::MouseButtonDblClick) {
        if (QTreeWidgetItem* item = m_albero->currentItem())
            m_nome->setText(item->text(0));
        // The double click is consumed even when there is no current item.
        return true;
    }
    return QDialog::eventFilter(oggetto, evento);
}

// padri is the chain of ancestors. Resizing it to the node's level leaves exactly its parent at
// the back, and level 0 empties it. Levels 0, 1, 2, 1 make the third node a child of the second
// and the fourth a child of the first. Each level is expected to be at most one more than the
// level of the previous node.
void TFormRicCat::caricaAlbero(const std::vector<TNodoGruppo>& nodi)
{
    m_albero->clear();
    std::vector<QTreeWidgetItem*> padri;
    for (const TNodoGruppo& n : nodi) {
        QTreeWidgetItem* item = nuovoItem(n);
        aggiornaImmagine(item);
        padri.resize(std::size_t(n.livello));
        if (padri.empty())
            m_albero->addTopLevelItem(item);
        else
            padri.back()->addChild(item);
        padri.push_back(item);
    }
}

std::vector<TNodoGruppo> TFormRicCat::nodi(std::vector<QTreeWidgetItem*>* items) const
{
    std::vector<TNodoGruppo> out;
    for (int k = 0; k < m_albero->topLevelItemCount(); ++k)
        visita(m_albero->topLevelItem(k), 0, out, items);
    return out;
}

// items must come from the same nodi call that produced nodes, or from one made on an unchanged
// tree. Only the numbers are written; texts and shape are left as they are.
void TFormRicCat::applicaNumeri(const std::vector<TNodoGruppo>& nodi,
                                const std::vector<QTreeWidgetItem*>& items)
{
    for (std::size_t k = 0; k < items.size(); ++k)
        items[k]->setData(0, ruoloNumero, nodi[k].numero);
}

// Codes only: the whole tree is read, NumeraSottogruppi gets the item's preorder index, and the
// resulting numbers are put back on the items.
void TFormRicCat::numeraFratelli(QTreeWidgetItem* item)
{
    if (m_categorie || !item)
        return;
    std::vector<QTreeWidgetItem*> items;
    std::vector<TNodoGruppo> t = nodi(&items);
    const auto it = std::find(items.begin(), items.end(), item);
    if (it == items.end())
        return;
    NumeraSottogruppi(t, static_cast<int>(it - items.begin()));
    applicaNumeri(t, items);
}

void TFormRicCat::applicaModifica()
{
    const bool modifica = m_modifica->isChecked();
    for (QWidget* w : m_editing)
        w->setVisible(modifica);
    m_esporta->setVisible(modifica && !m_categorie && base::impostazioni().GestioneCodiciMov == 2);
    m_importa->setVisible(modifica && !m_categorie);
    m_riassegna->setVisible(modifica && !m_categorie && shell::statoProgramma().ComandiRiservatiOk);
    m_orizzontale->setVisible(modifica && !m_soloTesto->isChecked());
    m_pannelloHelp->setVisible(m_help->isChecked());
    if (m_help->isChecked())
        caricaHelp();
    // In edit mode only the edit key starts renaming in place, so clicks keep selecting.
    m_albero->setEditTriggers(modifica ? QAbstractItemView::EditKeyPressed
                                       : QAbstractItemView::NoEditTriggers);
    // Outside edit mode, Enter in the dialog presses Seleziona.
    m_seleziona->setDefault(!modifica);
    if (modifica) {
        m_seleziona->setText(u"Seleziona e Salva"_s);
        m_seleziona->setToolTip(u"Seleziona il gruppo attivo e salva"_s);
    } else if (m_associa) {
        m_seleziona->setText(u"Associa"_s);
        m_seleziona->setToolTip(u"Associa il gruppo attivo"_s);
    } else {
        m_seleziona->setText(u"Seleziona"_s);
        m_seleziona->setToolTip(u"Seleziona il gruppo attivo"_s);
    }
}

void TFormRicCat::TreeView1Click(QTreeWidgetItem* item)
{
    if (!item)
        return;
    mostraNodo(item);
    // Outside edit mode, a click on any node except the first top-level one chooses it and closes
    // the window.
    if (!m_modifica->isChecked() && item != m_albero->topLevelItem(0))
        scegli(false);
}

void TFormRicCat::mostraNodo(QTreeWidgetItem* item)
{
    if (!item)
        return;
    m_etichetta->setText(item->text(0));
    // The short label holds at most 21 characters. The full text goes in m_etichetta.
    m_nomeBreve->setText(base::TroncaConPuntini(item->text(0), 21));
    const bool conNome = !item->text(0).isEmpty();
    for (QPushButton* b : m_suNodo)
        b->setEnabled(conNome);
    m_inserisci->setEnabled(conNome);
    numeraFratelli(item);
}

// A blank name gives the "  ...  " placeholder. Categories get a number from NuovoNumeroCategoria
// over the whole tree. Codes start at 0 and are numbered by numeraFratelli. The level given to
// nuovoItem plays no part, because placement comes from the active node. A sibling goes at the end
// of the active node's parent's children.
void TFormRicCat::aggiungi(bool figlio)
{
    QTreeWidgetItem* attivo = m_albero->currentItem();
    if (!attivo)
        return;
    QString testo = m_nome->text().trimmed();
    if (testo.isEmpty())
        testo = u"  ...  "_s;
    const int numero = m_categorie ? NuovoNumeroCategoria(nodi()) : 0;
    QTreeWidgetItem* item = nuovoItem(TNodoGruppo{0, numero, testo});
    aggiornaImmagine(item);
    if (figlio)
        attivo->addChild(item);
    else if (attivo->parent())
        attivo->parent()->addChild(item);
    else
        m_albero->addTopLevelItem(item);
    if (figlio)
        attivo->setExpanded(true);
    numeraFratelli(item);
}

void TFormRicCat::JvXPButton1Click()
{
    if (QTreeWidgetItem* item = m_albero->currentItem()) {
        item->setText(0, m_nome->text());
        // The icon is recomputed because ImmagineNodo takes it from the text.
        aggiornaImmagine(item);
        numeraFratelli(item);
    }
}

void TFormRicCat::BitBtn5Click()
{
    QTreeWidgetItem* item = m_albero->currentItem();
    if (!item || !base::DomandaTrPiu(u"Confermi cancellazione"_s, u" \""_s + item->text(0) + u'"'))
        return;
    QTreeWidgetItem* padre = item->parent();
    // The item is detached from its parent or from the top level, and the unique_ptr deletes it,
    // with its children, when the function returns.
    const std::unique_ptr<QTreeWidgetItem> tolto(
        padre ? padre->takeChild(padre->indexOfChild(item))
              : m_albero->takeTopLevelItem(m_albero->indexOfTopLevelItem(item)));
}

namespace {

/// Whether the codes table may be rewritten from the tree, that drops persi from it.
bool sostituireCodici(const QStringList& persi)
{
    // With no codes lost there is nothing to ask. Otherwise at most 10 are listed: 12 lost codes
    // show the first 10 followed by ", ...".
    if (persi.isEmpty())
        return true;
    constexpr qsizetype mostrati = 10;
    QString elenco = persi.mid(0, mostrati).join(u", "_s);
    if (persi.size() > mostrati)
        elenco += u", ..."_s;
    return base::DomandaTrPiuTr(
        u"La tabella dei codici movimento ha codici che i gruppi non danno ("_s, elenco,
        u"): sostituirla comunque con i codici dei gruppi"_s);
}

}  // namespace

void TFormRicCat::SalvaGruppi()
{
    // The tree of a file that could not be read must overwrite neither it nor the codes.
    if (m_lettoInParte) {
        base::MostraErrore(u"Il file dei gruppi è stato letto solo in parte e non viene salvato"_s);
        return;
    }
    std::vector<QTreeWidgetItem*> items;
    FileGruppi file{nodi(&items), m_marca};
    // A tree that is not yet the account's own (the default file's, or "<vuoto>") left as
    // it was read writes nothing: neither a groups file nor, from it, the codes.
    if (!m_alberoProprio && !m_importato && stessoAlbero(m_caricati, file.nodi))
        return;
    if (!m_categorie) {
        // The numbers NumeraTutti gives are put back on the items, so the tree shows what is
        // saved.
        NumeraTutti(file.nodi);
        applicaNumeri(file.nodi, items);
        // Only codes really written make the code editor reload: after a failed export it
        // keeps its own unsaved edits. A tree without income or expense codes would leave
        // the account with none, and one that lacks codes of the table drops them: asked
        // first. Codes the account's own tree gave when opened went with their groups.
        if ((base::impostazioni().GestioneCodiciMov == 1 || m_esporta->isChecked()) &&
            (HaCodiciEntrataUscita(file.nodi)
                 ? sostituireCodici(CodiciSoloInTabella(file.nodi, m_codiciDati))
                 : base::DomandaTr(u"I gruppi non danno alcun codice di entrata o di uscita: "
                                   u"sostituire comunque la tabella dei codici movimento"_s))) {
            const base::ui::CursoreAttesa attesa;
            if (EsportaGruppiInCodici(file.nodi))
                statoGruppi().codiciRiscritti = true;
        }
    }
    // The groups file is written even when the codes export is declined or fails.
    const platform::Result r = SalvaFileGruppi(file, m_categorie, m_archivio);
    if (!r)
        base::MostraErrore(u"Nel salvataggio dei gruppi: "_s + r.message);
}

// "Passa" and a missing current node both return -1; a chosen node returns its number and stores
// its path in PercorsoGruppo. In edit mode the tree is saved before the window closes.
void TFormRicCat::scegli(bool passa)
{
    StatoGruppi& s = statoGruppi();
    if (passa) {
        s.PercorsoGruppo.clear();
        m_risultato = -1;
    } else {
        std::vector<QTreeWidgetItem*> items;
        const std::vector<TNodoGruppo> t = nodi(&items);
        const auto it = std::find(items.begin(), items.end(), m_albero->currentItem());
        if (it == items.end()) {
            m_risultato = -1;
        } else {
            const int i = static_cast<int>(it - items.begin());
            m_risultato = t[std::size_t(i)].numero;
            s.PercorsoGruppo = PercorsoNodo(t, i, m_categorie);
        }
    }
    if (m_modifica->isChecked())
        SalvaGruppi();
    accept();
}

void TFormRicCat::Button_SavClick()
{
    SalvaGruppi();
    // -3 tells the caller the groups were saved without a choice; PercorsoGruppo stays as
    // ApriGruppiCodici cleared it.
    m_risultato = -3;
    accept();
}

void TFormRicCat::Button_ImpClick()
{
    const QString scelto = scegliFile ? scegliFile() : QString();
    if (scelto.isEmpty())
        return;
    statoGruppi().cartellaImporta = QFileInfo(scelto).absolutePath();
    // Whatever file was picked, the .gmv file with the same name is read.
    const QString percorso = base::CambiaEstensione(scelto, u"gmv"_s);
    FileGruppi file;
    const platform::Result r = LeggiFileGruppi(percorso, file);
    if (!r) {
        base::MostraErrore(r.message + u" ("_s + r.location + u')');
        return;
    }
    // An empty or blank file would leave the tree, and once saved the codes, empty.
    if (std::none_of(file.nodi.begin(), file.nodi.end(),
                     [](const TNodoGruppo& n) { return !n.testo.trimmed().isEmpty(); })) {
        base::MostraErrore(u"Nessun gruppo nel file "_s + platform::findExistingPath(percorso));
        return;
    }
    // The tree is then saved in the encoding of the file it came from.
    m_marca = file.marca;
    // A successful import clears m_lettoInParte so the tree can be saved, and m_importato makes
    // SalvaGruppi write it even when it equals the snapshot taken at opening.
    m_lettoInParte = false;
    m_importato = true;
    caricaAlbero(file.nodi);
    // The new items are expanded or collapsed to match the Espandi box.
    CheckBox2Click();
}

void TFormRicCat::Button_RiassClick()
{
    if (!base::DomandaTr(u"Confermi riassegnazione sottogruppi"_s))
        return;
    std::vector<QTreeWidgetItem*> items;
    std::vector<TNodoGruppo> t = nodi(&items);
    // Only the numbers RiassegnaSottogruppi puts in t reach the tree; texts and structure are not
    // reapplied.
    RiassegnaSottogruppi(t);
    applicaNumeri(t, items);
}

void TFormRicCat::Button_StClick()
{
    // The text printout uses the window title as its heading. The picture printout uses the
    // "orizzontale" choice.
    if (m_soloTesto->isChecked())
        report::ui::StampaAlberoTesto(m_albero, windowTitle());
    else
        report::ui::StampaAlberoImmagine(m_albero, m_orizzontale->isChecked());
}

// Also connected to the "orizzontale" box, where it only applies the Espandi state to the tree
// again.
void TFormRicCat::CheckBox2Click()
{
    if (m_espandi->isChecked())
        m_albero->expandAll();
    else
        m_albero->collapseAll();
}

}  // namespace cashbook::ui
