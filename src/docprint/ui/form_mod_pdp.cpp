#include "docprint/ui/form_mod_pdp.h"

#include "archive/archivio.h"
#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "base/ui/testo_dati.h"
#include "cashbook/servizi_cassa.h"
#include "docprint/editor_layout.h"
#include "docprint/file_layout.h"
#include "docprint/parametri_documento.h"
#include "docprint/print_layout.h"
#include "docprint/servizi_documento.h"
#include "docprint/ui/legami_layout.h"
#include "docprint/valori_layout.h"
#include "docstore/campi_doc.h"
#include "docstore/stato_documenti.h"
#include "docstore/tipi_documento.h"
#include "shell/ui/contratto_finestra.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace docprint::ui {

namespace {

// A column is never fitted wider than this many characters.
constexpr int CaratteriMaxColonna = 45;

void impostaCella(QTableWidget* g, int riga, int colonna, const QString& testo, bool modificabile)
{
    auto* cella = new QTableWidgetItem(testo);
    if (!modificabile)
        cella->setFlags(cella->flags() & ~Qt::ItemIsEditable);
    g->setItem(riga, colonna, cella);
}

QString testoCella(const QTableWidget* g, int riga, int colonna)
{
    const QTableWidgetItem* cella = g->item(riga, colonna);
    return cella ? cella->text() : QString();
}

QStringList testiRiga(const QTableWidget* g, int riga)
{
    QStringList celle;
    for (int c = 0; c < g->columnCount(); ++c)
        celle << testoCella(g, riga, c);
    return celle;
}

void registraRighe(const QTableWidget* g, std::vector<QStringList>& righe)
{
    righe.clear();
    for (int r = 0; r < g->rowCount(); ++r)
        righe.push_back(testiRiga(g, r));
}

void adattaColonne(QTableWidget* g)
{
    g->resizeColumnsToContents();
    const int massimo = g->fontMetrics().averageCharWidth() * CaratteriMaxColonna;
    for (int c = 0; c < g->columnCount(); ++c) {
        if (g->columnWidth(c) > massimo)
            g->setColumnWidth(c, massimo);
    }
}

}  // namespace

TFormModPdP::TFormModPdP(LayoutPdp& layout, const ContestoValori& c,
                         const archive::RecArchivio* controparte,
                         const archive::RecArchivio* articoli, QWidget* parent)
    : QDialog(parent),
      m_layout(layout),
      m_contesto(c),
      m_controparte(controparte),
      m_articoli(articoli),
      m_legami(std::make_unique<LegamiLayout>(layout))
{
    setObjectName(u"FormModPdP"_s);
    setWindowTitle(base::AggiungiPrefissoTitolo(u"Modifica Parametri"_s));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    for (int n = 1; n <= NumSlotArticoli; ++n) {
        const QString nome = NomeCampoArchivio(articoli, n);
        if (!nome.trimmed().isEmpty())
            m_dati.campiArticoli << nome;
    }
    if (controparte) {
        m_dati.elementoControparte = controparte->DAT.NomeElemento1s;
        m_dati.fotoControparte = controparte->DAT.GestFotoOk;
    }

    m_pagine = new QTabWidget(this);
    m_pagine->setObjectName(u"PageControl1"_s);
    m_pagine->addTab(PaginaDimensioni(*m_legami, m_pagine, m_controlli), u"Dimensioni"_s);
    for (int tipo = 1; tipo <= NumGriglieEditor; ++tipo)
        costruisciGriglia(tipo);
    m_pagine->addTab(PaginaImmagini(*m_legami, m_pagine, m_dati, m_controlli), u"Immagini"_s);
    m_pagine->addTab(PaginaCodici(*m_legami, m_pagine, m_controlli), u"Codici"_s);
    m_pagine->addTab(PaginaPreferenze(*m_legami, m_pagine, m_dati), u"Preferenze"_s);

    m_taglia = base::ui::makeCheckBox(this, u"CheckBoxTaglia"_s, u"Taglia"_s);
    m_copia = base::ui::makeButton(this, u"ButtonCopiaRiga"_s, QString());
    m_aggiungi = base::ui::makeButton(this, u"ButtonAggiungiRiga"_s, QString());
    m_attiva = base::ui::makeButton(this, u"ButtonAttiva"_s, u"Disattiva"_s);
    m_tag = new QComboBox(this);
    m_tag->setObjectName(u"ComboBoxAus1"_s);
    m_tag->setToolTip(u"Inserisce il dato scelto nel prefisso della riga attiva"_s);
    m_tag->setMinimumContentsLength(24);
    m_tag->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    const StatoEditorLayout& st = statoEditorLayout();
    m_tag->addItem(u"Dati del documento"_s);
    for (qsizetype i = 0; i < st.primoAusiliario.size(); ++i)
        m_tag->addItem(st.primoAusiliario[i] + u"  -  "_s + st.secondoAusiliario.value(i));

    auto* comandi = new QHBoxLayout;
    comandi->addWidget(m_attiva);
    comandi->addWidget(m_taglia);
    comandi->addWidget(m_copia);
    comandi->addWidget(m_aggiungi);
    comandi->addWidget(m_tag);
    comandi->addStretch(1);

    auto* pulsanti = new shell::ui::PannelloPulsanti(this);
    m_conferma = base::ui::makeButton(pulsanti, u"BitBtnOk"_s, u"&Conferma"_s);
    m_annulla = base::ui::makeButton(pulsanti, u"BitBtnAnnulla"_s, u"&Annulla"_s);
    m_conferma->setDefault(true);
    pulsanti->righe()->addStretch(1);
    pulsanti->righe()->addWidget(m_conferma);
    pulsanti->righe()->addWidget(m_annulla);

    auto* principale = new QVBoxLayout(this);
    principale->addWidget(m_pagine, 1);
    principale->addLayout(comandi);
    principale->addWidget(pulsanti);
    resize(1000, 640);

    m_contratto = new shell::ui::ContrattoFinestra(
        this, u"FormModPdP"_s, shell::ui::ContrattoFinestra::Tipo::Ridimensionabile);

    connect(m_taglia, &QCheckBox::toggled, this, [this] { aggiornaTestiAppunti(); });
    connect(m_copia, &QPushButton::clicked, this, [this] { copiaRiga(false); });
    connect(m_aggiungi, &QPushButton::clicked, this, [this] { copiaRiga(true); });
    connect(m_attiva, &QPushButton::clicked, this, &TFormModPdP::attivaRiga);
    connect(m_tag, &QComboBox::activated, this, [this] { inserisciTag(); });
    connect(m_pagine, &QTabWidget::currentChanged, this, [this] {
        // The row commands follow the page shown.
        for (int tipo = 1; tipo <= NumGriglieEditor; ++tipo) {
            const QTableWidget* g = griglia(tipo);
            if (g == m_pagine->currentWidget()) {
                AggiornaComandiGriglia(g->currentRow() + 1, g->currentColumn(), tipo);
                return;
            }
        }
        AggiornaComandiGriglia(0, 0, 0);
    });
    connect(m_conferma, &QPushButton::clicked, this, &TFormModPdP::conferma);
    connect(m_annulla, &QPushButton::clicked, this, &QDialog::reject);
    aggiornaTestiAppunti();
    AggiornaComandiGriglia(0, 0, 0);
}

TFormModPdP::~TFormModPdP() = default;

void TFormModPdP::resizeEvent(QResizeEvent* evento)
{
    QDialog::resizeEvent(evento);
    // Wide windows get tabs of one width; narrow ones size each tab to its caption. A
    // caption wider than the share keeps its tab wide enough to be read.
    const int larghezza = width() / 13 - 1;
    m_pagine->tabBar()->setStyleSheet(
        larghezza > 75 ? u"QTabBar::tab { min-width: %1px; }"_s.arg(larghezza) : QString());
}

QTableWidget* TFormModPdP::griglia(int tipo) const
{
    return tipo >= 1 && tipo <= NumGriglieEditor ? m_griglie[std::size_t(tipo)] : nullptr;
}

void TFormModPdP::costruisciGriglia(int tipo)
{
    auto* g = new QTableWidget(m_pagine);
    g->setObjectName(u"StringGrid"_s + QString::number(tipo));
    const QStringList titoli = RigaTitoliGriglia(tipo);
    g->setColumnCount(int(titoli.size()));
    g->setHorizontalHeaderLabels(titoli);
    g->setRowCount(RigheGriglia(tipo) - 1);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    m_griglie[std::size_t(tipo)] = g;
    connect(g, &QTableWidget::currentCellChanged, this, [this, tipo](int riga, int colonna) {
        AggiornaComandiGriglia(riga + 1, colonna, tipo);
    });
    m_pagine->addTab(g, PaginaGriglia(tipo, statoEditorLayout().vendita));
}

QString TFormModPdP::nomeRiga(int tipo, int riga) const
{
    switch (tipo) {
        case 1:
            return NomeTestata(m_contesto, riga);
        case 2:
            return NomeDatoAgg(m_contesto, riga);
        case 3:
            return NomeDettaglio(m_contesto, riga);
        case 4:
            return NomeTotale(m_contesto, riga);
        case 5:
            return NomeCampoArchivio(m_controparte, riga);
        case 9:
            return NomeCampoArchivio(m_articoli, riga);
        case 10:
            return NomeElettronico(riga);
        default:
            return {};
    }
}

void TFormModPdP::riempiGriglia(int tipo)
{
    QTableWidget* g = griglia(tipo);
    const QSignalBlocker blocco(g);
    if (tipo == GrigliaSchema) {
        for (int r = 1; r <= NumDisegni; ++r) {
            for (int c = 0; c < ColonneGrigliaDisegni; ++c)
                impostaCella(g, r - 1, c, CellaDisegno(m_layout, r, c), c != 0);
        }
        registraRighe(g, m_righeRiempite[std::size_t(tipo)]);
        adattaColonne(g);
        return;
    }
    const std::span<const RecParDoc2> tabella = TabellaGriglia(std::as_const(m_layout), tipo);
    for (int r = 1; r <= int(tabella.size()); ++r) {
        const RecParDoc2& v = tabella[std::size_t(r - 1)];
        // The additional data show their default name beside the number.
        impostaCella(g, r - 1, 0, tipo == 2 ? EtichettaDatoAgg(r) : NumeroRigaGriglia(tipo, r),
                     false);
        const QString* testo = TestoRigaGriglia(m_layout, tipo, r);
        impostaCella(g, r - 1, 1, testo ? *testo : nomeRiga(tipo, r),
                     tipo == 2 || tipo == 6 || tipo == 8);
        for (int c = 2; c < ColonneGrigliaVoci; ++c)
            impostaCella(g, r - 1, c, CellaVoce(v, c), true);
    }
    registraRighe(g, m_righeRiempite[std::size_t(tipo)]);
    adattaColonne(g);
}

void TFormModPdP::RiempiEditorLayout()
{
    StatoEditorLayout& st = statoEditorLayout();
    st.estensioni = CalcolaEstensioni(m_layout);
    m_legami->riempi();
    m_controlli.rilevaFoglio->setChecked(statoStampaLayout().RilevaFoglioOk);
    for (int tipo = 1; tipo <= NumGriglieEditor; ++tipo)
        riempiGriglia(tipo);
    const std::array<QString, 3> testi = TestiEstensioni(m_layout, st.estensioni);
    for (std::size_t i = 0; i < testi.size(); ++i)
        m_controlli.estensioni[i]->setText(testi[i]);
    AggiornaSuggerimentiFonti(m_controlli, m_dati);
    // The SEPA code is shown first when it is printed.
    m_controlli.codici->setCurrentIndex(m_layout.Codici[NumCodici - 1].Inserire ? NumCodici - 1
                                                                                : 0);
}

void TFormModPdP::AggiornaVisibilitaEditor()
{
    m_legami->AggiornaVisibilitaEditor();
}

bool TFormModPdP::rigaInvariata(int tipo, int riga) const
{
    const std::vector<QStringList>& righe = m_righeRiempite[std::size_t(tipo)];
    return riga >= 1 && riga <= int(righe.size()) &&
           righe[std::size_t(riga - 1)] == testiRiga(griglia(tipo), riga - 1);
}

bool TFormModPdP::SalvaControlli()
{
    bool letti = m_legami->salva();
    bool errati = !letti;
    m_layout.Codici[NumCodici - 1].TipoCodice = 0;
    // A switch of the print runs, not of the layout: it lasts until the program ends.
    statoStampaLayout().RilevaFoglioOk = m_controlli.rilevaFoglio->isChecked();

    for (int tipo = 1; tipo <= NumGriglieEditor; ++tipo) {
        const QTableWidget* g = griglia(tipo);
        if (tipo == GrigliaSchema) {
            std::array<QString, ColonneGrigliaDisegni> celle;
            for (int r = 1; r <= NumDisegni; ++r) {
                // An untouched row keeps the digits its cells do not show.
                if (rigaInvariata(tipo, r))
                    continue;
                for (int c = 0; c < ColonneGrigliaDisegni; ++c)
                    celle[std::size_t(c)] = testoCella(g, r - 1, c);
                DisegnoDaRiga(m_layout, r, celle, errati);
            }
            continue;
        }
        const std::span<RecParDoc2> tabella = TabellaGriglia(m_layout, tipo);
        std::array<QString, ColonneGrigliaVoci> celle;
        for (int r = 1; r <= int(tabella.size()); ++r) {
            for (int c = 0; c < ColonneGrigliaVoci; ++c)
                celle[std::size_t(c)] = testoCella(g, r - 1, c);
            if (!rigaInvariata(tipo, r)) {
                VoceDaRiga(tabella[std::size_t(r - 1)], celle, errati);
                if (QString* testo = TestoRigaGriglia(m_layout, tipo, r))
                    *testo = celle[1].trimmed();
            }
            // The names shown (the type's, when the layout has none) become the layout's.
            if (tipo == 2)
                m_layout.NomiDatiAgg[std::size_t(r - 1)] = celle[1].trimmed();
        }
    }
    return !errati;
}

bool TFormModPdP::TrovaVoceNelPunto(double x, double y)
{
    const VoceTrovata v = docprint::TrovaVoceNelPunto(m_layout, x, y);
    if (v.tipo == 0)
        return false;
    QTableWidget* g = griglia(v.tipo);
    m_pagine->setCurrentWidget(g);
    // Centred on its row, the row's number still in view.
    g->scrollToItem(g->item(v.riga - 1, 0), QAbstractItemView::PositionAtCenter);
    g->setCurrentCell(v.riga - 1, 1);
    return true;
}

void TFormModPdP::AggiornaComandiGriglia(int riga, int colonna, int tipo)
{
    StatoEditorLayout& st = statoEditorLayout();
    st.rigaGriglia = riga;
    st.colonnaGriglia = colonna;
    st.tipoGriglia = tipo;
    const bool grigliaVoci = tipo >= 1 && tipo <= NumGriglieEditor && tipo != GrigliaSchema;
    const bool conRiga = tipo >= 1 && tipo <= NumGriglieEditor && riga > 0;
    m_copia->setEnabled(conRiga);
    m_aggiungi->setEnabled(conRiga);
    m_taglia->setEnabled(conRiga);
    m_attiva->setEnabled(grigliaVoci && riga > 0);
    m_tag->setEnabled(grigliaVoci && riga > 0);
    if (grigliaVoci && riga > 0) {
        const bool spenta = testoCella(griglia(tipo), riga - 1, 10).trimmed() == u"S"_s;
        m_attiva->setText(spenta ? u"Attiva"_s : u"Disattiva"_s);
    }
    if (QTableWidget* g = griglia(tipo))
        g->setFocus();
}

void TFormModPdP::attivaRiga()
{
    const StatoEditorLayout& st = statoEditorLayout();
    QTableWidget* g = griglia(st.tipoGriglia);
    if (!g || st.tipoGriglia == GrigliaSchema || st.rigaGriglia < 1)
        return;
    const bool spenta = testoCella(g, st.rigaGriglia - 1, 10).trimmed() == u"S"_s;
    impostaCella(g, st.rigaGriglia - 1, 10, spenta ? u" "_s : u"S"_s, true);
    AggiornaComandiGriglia(st.rigaGriglia, st.colonnaGriglia, st.tipoGriglia);
}

void TFormModPdP::copiaRiga(bool aggiungi)
{
    const StatoEditorLayout& st = statoEditorLayout();
    QTableWidget* g = griglia(st.tipoGriglia);
    if (!g || st.rigaGriglia < 1)
        return;
    QStringList celle;
    for (int c = 1; c < g->columnCount(); ++c)
        celle << testoCella(g, st.rigaGriglia - 1, c);
    QClipboard* appunti = QApplication::clipboard();
    const QString riga = celle.join(u'\t');
    appunti->setText(aggiungi && !appunti->text().isEmpty() ? appunti->text() + u"\n"_s + riga
                                                            : riga);
    if (m_taglia->isChecked()) {
        // A cut row keeps its number and its name.
        for (int c = 2; c < g->columnCount(); ++c)
            impostaCella(g, st.rigaGriglia - 1, c, QString(), true);
    }
}

void TFormModPdP::aggiornaTestiAppunti()
{
    const TestiAppunti t = TestiComandiAppunti(m_taglia->isChecked());
    m_copia->setText(t.copia);
    m_copia->setToolTip(t.suggerimentoCopia);
    m_aggiungi->setText(t.aggiungi);
    m_aggiungi->setToolTip(t.suggerimentoAggiungi);
}

void TFormModPdP::inserisciTag()
{
    const int i = m_tag->currentIndex() - 1;
    const StatoEditorLayout& st = statoEditorLayout();
    QTableWidget* g = griglia(st.tipoGriglia);
    m_tag->setCurrentIndex(0);
    if (!g || st.tipoGriglia == GrigliaSchema || st.rigaGriglia < 1 || i < 0 ||
        i >= st.primoAusiliario.size())
        return;
    const QString prefisso = testoCella(g, st.rigaGriglia - 1, 24) + st.primoAusiliario[i];
    impostaCella(g, st.rigaGriglia - 1, 24, prefisso, true);
    g->setFocus();
}

void TFormModPdP::conferma()
{
    statoEditorLayout().salvato = true;
    accept();
}

bool EditLayoutFile(const QString& nome, const QString& estensione, int tipo, bool mantieniNomi,
                    double x, double y)
{
    return base::ui::entryPoint(
        [&] {
            StatoEditorLayout& st = statoEditorLayout();
            st.tipoModifica = tipo;
            st.salvato = false;
            docstore::StatoDocumenti& doc = docstore::stato();
            const ServiziDocumento& servizi = serviziDocumento();
            // The editor publishes the tags' names over an empty containers table.
            const ArrotondamentiVuoti arrotondamenti{base::impostazioni().TipoArrQuantita, 12, 12};
            BuildEmptiesTags(TagCHCorrenti(), QString(), arrotondamenti, servizi);
            (void)ScriviTabellaKey(base::PercorsoServer(u"Key_PdP.tab"_s), TagCHCorrenti());

            const auto& disponibile = cashbook::serviziCassa().ArchivioDisponibile;
            if (!disponibile || !disponibile(archive::AArtCliFor7))
                return false;
            const int tipoPrima = doc.TipoDocCorrente;
            if (tipo != 0)
                doc.TipoDocCorrente = 1;
            st.vendita = docstore::DocVendita(doc.TipoDocCorrente);
            const archive::StatoArchivi& archivi = archive::statoArchivi();
            const archive::RecArchivio* controparte =
                st.vendita ? archivi.ArchClienti.get() : archivi.ArchFornitori.get();

            // The parameters folder is kept relative to the data folder (".Archivi").
            const PercorsiEditor percorsi = PercorsiLayoutEditor(
                base::ConBarraFinale(base::CartellaODati(base::cartelle().CartellaParametri)), nome,
                estensione);
            st.fileLayout = percorsi.layout;
            st.fileLayoutPdf = percorsi.gemelloPdf;
            st.estensione = estensione;
            const int serie = docstore::SalvaContestoDoc().serie;
            st.fileParametri = docstore::NomeFileSysDoc(doc.TipoDocCorrente, serie);

            LayoutPdp layout;
            LoadLayoutFile(st.fileLayout, layout);
            ParametriDocumento parametri =
                LeggiParametriDocumento(st.fileParametri, contestoParametriCorrente());
            ContestoValori c;
            c.TipoDocCorrente = doc.TipoDocCorrente;
            c.serie = serie;
            c.Testata = &doc.Testata.REC;
            c.righe = &doc.Righe;
            c.layout = &layout;
            c.parametri = &parametri.doc;
            c.servizi = &servizi;
            RiempiListeAusiliarie(c, st);

            TFormModPdP editor(layout, c, controparte, archivi.ArchArticoli.get(),
                               QApplication::activeWindow());
            editor.setWindowTitle(base::AggiungiPrefissoTitolo(u"Modifica File Parametri "_s +
                                                               QFileInfo(nome).completeBaseName()));
            editor.RiempiEditorLayout();
            editor.AggiornaComandiGriglia(0, 0, 0);
            editor.pagine()->setCurrentIndex(0);
            if (x > 0 && y > 0)
                editor.TrovaVoceNelPunto(x, y);
            editor.exec();

            if (st.salvato) {
                const bool letti = editor.SalvaControlli();
                base::SegnalaDatiErrati(!letti, st.fileLayout);
                (void)WriteLayoutFile(st.fileLayout, layout);
                if (tipo == 0) {
                    if (!mantieniNomi) {
                        for (std::size_t r = 0; r < layout.NomiDatiAgg.size(); ++r)
                            parametri.doc.NomiDatiAggDoc[r] = layout.NomiDatiAgg[r];
                    }
                    (void)SalvaParametriDocumento(st.fileParametri, parametri);
                }
            }
            doc.TipoDocCorrente = tipoPrima;
            return st.salvato;
        },
        false);
}

void SalvaComboAusiliarioEditor()
{
    const StatoEditorLayout& st = statoEditorLayout();
    (void)SalvaComboAusiliario(base::PercorsoDati(u"ComboBox1_Aus.txt"_s), st.primoAusiliario,
                               st.secondoAusiliario);
}

}  // namespace docprint::ui
