#include "shell/ui/form_dati_sistema.h"

#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/impostazioni_sistema.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "base/ui/colori.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "base/ui/testo_rtf.h"
#include "base/ultima.h"
#include "shell/accessi.h"
#include "shell/arrotondamento.h"
#include "shell/avvio_programma.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_arro_sc.h"
#include "shell/ui/gruppo_radio.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace shell::ui {

namespace {

constexpr int moduloDatiSistema = 17;
const QString nomeHelp = u"FormDatSys"_s;

QDate dataDaChiave(int chiave)
{
    int g = 0;
    int m = 0;
    int a = 0;
    base::ChiaveInData(chiave, g, m, a);
    return QDate(a, m, g);
}

}  // namespace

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
    m_mostraHelp->setChecked(base::ultima().MostraInfoRtf);
    m_help->setVisible(m_mostraHelp->isChecked());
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
    connect(m_cerca, &QLineEdit::textChanged, this, [this] { CercaImpostazione(); });
    connect(m_risultati, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* voce) { ApriVoceCerca(m_risultati->row(voce)); });
    connect(m_risultati, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* voce) { ApriVoceCerca(m_risultati->row(voce)); });
    connect(m_albero, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* nodo) { nodoSelezionato(nodo); });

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
    m_help->setFixedHeight(fontMetrics().height() * 6);
    m_help->viewport()->installEventFilter(this);
    colonna->addWidget(m_help);

    auto* pannello = new PannelloPulsanti(destra);
    QHBoxLayout* riga = pannello->righe();
    m_modifica = base::ui::makeCheckBox(pannello, u"CheckBoxModifica"_s, u"Modifica"_s);
    riga->addWidget(m_modifica);
    riga->addStretch(1);
    m_ok = base::ui::makeButton(pannello, u"BitBtnOk"_s, u"OK"_s);
    m_ok->setDefault(true);
    riga->addWidget(m_ok);
    m_ripristina = base::ui::makeButton(pannello, u"BitBtnRipristina"_s, u"Ripristina"_s);
    m_ripristina->setToolTip(u"Ripristina tutti i parametri di default del programma"_s);
    riga->addWidget(m_ripristina);
    m_riservati.push_back(m_ripristina);
    m_aiuto = base::ui::makeButton(pannello, u"BitBtnHelp"_s, u"Help"_s);
    markHelpButton(m_aiuto);
    riga->addWidget(m_aiuto);
    m_annulla = base::ui::makeButton(pannello, u"BitBtnAnnulla"_s, u"Annulla"_s);
    riga->addWidget(m_annulla);
    m_mostraHelp = base::ui::makeCheckBox(pannello, u"CheckBoxHelp"_s, u"Info"_s);
    m_mostraHelp->setToolTip(u"Attiva o disattiva la visualizzazione dell'Help"_s);
    riga->addWidget(m_mostraHelp);
    m_ingrandisci = base::ui::makeButton(pannello, u"SpeedButtonIngrandisci"_s, u"Ingrandisci"_s);
    m_ingrandisci->setToolTip(u"Ingrandisce la finestra dell'Help"_s);
    if (!serviziPrincipale().VisualizzaFileRtf)
        base::ui::markNotAvailable(m_ingrandisci, u"Visualizzatore non disponibile"_s);
    riga->addWidget(m_ingrandisci);
    colonna->addWidget(pannello);

    connect(m_modifica, &QCheckBox::toggled, this, [this] { AggiornaControlliDatSys(); });
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_annulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ripristina, &QPushButton::clicked, this, [this] { ripristinaDefault(); });
    connect(m_aiuto, &QPushButton::clicked, m_contratto, &ContrattoFinestra::apriAiuto);
    connect(m_ingrandisci, &QPushButton::clicked, this, [this] { ingrandisciHelp(); });
    connect(m_mostraHelp, &QCheckBox::toggled, this, [this](bool attivo) {
        base::ultima().MostraInfoRtf = attivo;
        m_help->setVisible(attivo);
        const int tag = m_ultimoHelp;
        m_ultimoHelp = -1;
        MostraHelpTag(tag);
    });

    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
}

void TFormDatSys::CostruisciAlberoPagine()
{
    m_albero->clear();
    int selezionato = 0;
    QTreeWidgetItem* daSelezionare = nullptr;
    const std::function<void(const NodoPagina&, QTreeWidgetItem*)> aggiungi =
        [&](const NodoPagina& nodo, QTreeWidgetItem* padre) {
            auto* voce = padre ? new QTreeWidgetItem(padre) : new QTreeWidgetItem(m_albero);
            voce->setText(0, nodo.testo);
            voce->setData(0, Qt::UserRole, nodo.codice);
            if (nodo.codice == selezionato)
                daSelezionare = voce;
            for (const NodoPagina& figlio : nodo.figli)
                aggiungi(figlio, voce);
        };
    const std::vector<NodoPagina> nodi = AlberoPagine(m_modo, selezionato);
    for (const NodoPagina& n : nodi)
        aggiungi(n, nullptr);
    m_albero->expandAll();
    if (daSelezionare)
        m_albero->setCurrentItem(daSelezionare);
}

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

void TFormDatSys::ImpostazioniInControlli()
{
    AggiornaControlliDatSys();
    m_caricando = true;
    for (const Legame& l : m_legami)
        l.carica(m_valori);
    m_caricando = false;
    for (CodiceArrotondamento& c : m_codici) {
        QString descrizione;
        DescrizioneArrotondamento(int(base::NumeroValore(c.legame->valore, &m_valori)),
                                  descrizione);
        c.edit->setText(descrizione);
    }
    AggiornaControlliDatSys();
    m_indiceDaRifare = true;
}

ValoriDatSys TFormDatSys::valori()
{
    for (const Legame& l : m_legami)
        l.salva(m_valori);
    return m_valori;
}

void TFormDatSys::ControlliInImpostazioni()
{
    shell::ControlliInImpostazioni(valori());
}

void TFormDatSys::AggiornaControlliDatSys()
{
    const bool multi = base::impostazioni().MultiutenteOk;
    m_etichettaServer->setText(multi ? u"Cartella Server"_s : u"Cartella Dati"_s);
    m_nome->setEnabled(multi);
    m_codicePostazione->setEnabled(multi);
    m_utentiCollegati->setVisible(multi);
    for (QWidget* w : m_modificabili)
        w->setEnabled(m_modifica->isChecked());
    for (QWidget* w : m_riservati)
        w->setVisible(m_riservatiOk->isChecked());
    // The tick box that shows or enables each control.
    for (const auto& [nome, p] : m_posti) {
        const std::u16string_view se = p.voce->se;
        if (se.empty())
            continue;
        const auto* c = findChild<QCheckBox*>(QString::fromUtf16(se.data(), qsizetype(se.size())));
        const bool si = c->isChecked() != bool(p.voce->opzioni & Negata);
        if (p.voce->opzioni & AttivaSe)
            p.posto->setEnabled(si);
        else
            p.posto->setVisible(si);
    }
    bool qualcuna = false;
    for (std::size_t i = 0; i < m_salva.size(); ++i) {
        CartellaSalvataggio& c = m_salva[i];
        qualcuna = qualcuna || c.casella->isChecked();
        const bool ultimo = c.casella->isChecked() && m_valori.UltimoSalvataggio[i] > 100;
        c.posto->setVisible(ultimo);
        if (ultimo && !c.ultimo->property("caricata").toBool()) {
            c.ultimo->setDate(dataDaChiave(m_valori.UltimoSalvataggio[i]));
            c.ultimo->setProperty("caricata", true);
        }
    }
    m_posti.at(u"LabelGiorni"_s).posto->setVisible(qualcuna);
    m_annoDueCifre->setVisible(base::statoDate().DataGiornoPrimaOk);
    m_indiceDaRifare = true;
}

void TFormDatSys::CostruisciIndiceCerca(bool tutte)
{
    m_indice.clear();
    for (const VoceIndice& v : m_voci) {
        const QWidget* pagina = m_pagine.at(v.codice);
        if (!tutte && v.controllo && !v.controllo->isVisibleTo(pagina))
            continue;
        m_indice.append(RigaIndiceCerca(v.didascalia, v.codice));
    }
    m_indiceDaRifare = false;
}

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

void TFormDatSys::SalvaIndiceCerca()
{
    const QString percorso = base::PercorsoMemoCerca(3);
    if (!QFile::exists(percorso))
        return;
    std::vector<VoceCerca> voci;
    for (const VoceIndice& v : m_voci)
        voci.push_back({v.didascalia, v.codice});
    if (const platform::Result r = shell::SalvaIndiceCerca(percorso, voci); !r)
        base::ErroreTrPiu(u"Nel salvataggio dati"_s, percorso);
}

void TFormDatSys::MostraHelpTag(int tag)
{
    if (tag == m_ultimoHelp || tag < 0)
        return;
    m_ultimoHelp = tag;
    m_ultimoPercorsoHelp = base::PercorsoRtfHelp(nomeHelp, tag);
    m_help->clear();
    platform::RtfDocument documento;
    if (m_mostraHelp->isChecked() && QFile::exists(m_ultimoPercorsoHelp) &&
        base::ui::loadRtfFile(m_ultimoPercorsoHelp, documento)) {
        base::ui::fillTextDocument(documento, *m_help->document());
        return;
    }
    m_help->setPlainText(m_ultimoPercorsoHelp);
}

QStringList TFormDatSys::righeHelp(int tag) const
{
    platform::RtfDocument documento;
    const QString percorso = base::PercorsoRtfHelp(nomeHelp, tag);
    if (!QFile::exists(percorso) || !base::ui::loadRtfFile(percorso, documento))
        return {};
    QTextDocument testo;
    base::ui::fillTextDocument(documento, testo);
    return testo.toPlainText().split(u'\n');
}

void TFormDatSys::impostaSuggerimentiHelp()
{
    for (QWidget* w : m_conSuggerimento) {
        const int tag = w->property("tagHelp").toInt();
        const QStringList righe = righeHelp(tag);
        w->setToolTip(righe.size() > 1 ? righe.first() + u" §"_s + QString::number(tag)
                                       : QString());
    }
}

void TFormDatSys::ingrandisciHelp()
{
    const auto& visualizza = serviziPrincipale().VisualizzaFileRtf;
    if (!visualizza || m_ultimoPercorsoHelp.isEmpty() || !QFile::exists(m_ultimoPercorsoHelp))
        return;
    // The help text opens printable and editable, never in the word processor.
    visualizza(m_ultimoPercorsoHelp, u"Help"_s, true, true, false);
    const int tag = m_ultimoHelp;
    m_ultimoHelp = -1;
    MostraHelpTag(tag);
}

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
                    ApriVoceCerca(std::max(m_risultati->currentRow(), 0));
                    return true;
                }
            }
            break;
        case QEvent::MouseButtonDblClick:
            if (oggetto == m_help->viewport() || oggetto == m_titolo) {
                ingrandisciHelp();
                return true;
            }
            break;
        default:
            break;
    }
    return QDialog::eventFilter(oggetto, evento);
}

void TFormDatSys::caricaLarghezzaAlbero()
{
    const int w = width();
    const int minimo = std::max(w / 4 - 11, 80);
    const int massimo = std::max(w / 2, minimo);
    int sinistra = base::ultima().LarghezzaAlberoDatSys;
    if (sinistra <= 0)
        sinistra = m_schede->sizeHint().width();
    sinistra = std::clamp(sinistra, minimo, massimo);
    m_splitter->setSizes({sinistra, std::max(w - sinistra, 1)});
}

void TFormDatSys::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (m_mostrata)
        return;
    m_mostrata = true;
    caricaLarghezzaAlbero();
    impostaSuggerimentiHelp();
    m_schede->setCurrentIndex(0);
    m_albero->setFocus();
}

void TFormDatSys::done(int risultato)
{
    if (!m_chiusa) {
        m_chiusa = true;
        SalvaIndiceCerca();
        if (m_splitter->sizes().size() > 0)
            base::ultima().LarghezzaAlberoDatSys = m_splitter->sizes().at(0);
    }
    QDialog::done(risultato);
}

// Immediate buttons

void TFormDatSys::scegliCodice(CodiceArrotondamento& codice)
{
    const base::Valore& v = codice.legame->valore;
    const int scelto =
        ScegliArrotondamento(codice.etichetta, int(base::NumeroValore(v, &m_valori)));
    base::ImpostaNumeroValore(v, &m_valori, 0, scelto);
    QString descrizione;
    DescrizioneArrotondamento(scelto, descrizione);
    codice.edit->setText(descrizione);
}

void TFormDatSys::ScegliCartellaDatSys(QLineEdit* edit, const QString& titolo)
{
    const auto& scegli = serviziDatiSistema().ScegliCartella;
    if (!scegli)
        return;
    const QString prima = edit->text();
    const QString scelta = scegli(prima, titolo);
    if (scelta == prima)
        return;
    edit->setText(base::RendiRelativo(scelta, !m_interoPercorso->isChecked()));
}

void TFormDatSys::scegliCartellaSalvataggio(int i)
{
    static const QString titoli[] = {u"Prima directory di salvataggio"_s,
                                     u"Seconda directory di salvataggio"_s,
                                     u"Terza directory di salvataggio"_s};
    const auto& scegli = serviziDatiSistema().ScegliCartella;
    if (!scegli)
        return;
    auto* edit = findChild<QLineEdit*>(u"EditCartellaSalvataggio"_s + QString::number(i + 1));
    edit->setText(scegli(edit->text(), titoli[i]));
}

void TFormDatSys::cartellaScambioDaServer()
{
    const QString server = m_server->text();
    const QString pdf = base::CartellaPdf(server);
    m_scambio->setText(base::PercorsoRelativo(base::CartellaOAltra(pdf, server)));
}

void TFormDatSys::ripristinaDefault()
{
    if (!base::DomandaTr(u"Confermi \"Ripristino\" parametri di default"_s))
        return;
    base::ImpostaDefaultSistema();
    m_valori = ValoriDaImpostazioni();
    for (CartellaSalvataggio& c : m_salva)
        c.ultimo->setProperty("caricata", false);
    ImpostazioniInControlli();
}

void TFormDatSys::aggiornaNumeroPrimaNota()
{
    AggiornaNumeroPrimaNota(m_numProgr->text());
}

void TFormDatSys::impostaColore(QPushButton* pannello, quint32 colore)
{
    pannello->setProperty("colore", colore);
    pannello->setStyleSheet(
        u"background-color: %1; border: 1px solid gray;"_s.arg(base::ui::coloreQt(colore).name()));
}

bool ApriDatiSistema(int modo)
{
    return base::ui::entryPoint(
        [&] {
            if (!AccessoModulo(moduloDatiSistema, true, true))
                return false;
            std::function<void()> ripristinaConto;
            if (serviziPrincipale().SalvaContoAttivo)
                ripristinaConto = serviziPrincipale().SalvaContoAttivo();
            PreparaDatiSistema();
            bool ok = false;
            {
                TFormDatSys dialogo(modo, QApplication::activeWindow());
                ok = dialogo.exec() == QDialog::Accepted;
                if (ok)
                    dialogo.ControlliInImpostazioni();
            }
            if (ok) {
                (void)ConfermaDatiSistema();
            } else {
                // The panel's width is kept for this run even when the files are read back.
                const int larghezza = base::ultima().LarghezzaAlberoDatSys;
                AnnullaDatiSistema();
                base::ultima().LarghezzaAlberoDatSys = larghezza;
            }
            if (ripristinaConto)
                ripristinaConto();
            return ok;
        },
        false);
}

}  // namespace shell::ui
