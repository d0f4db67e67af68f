/*
 * Shows and edits the sender data and the per-message mapping grids used to write a document in
 * Euritmo EDI form, and runs the export of the current document. apri loads the sender file and
 * the mappings and puts the sender texts in upper case. In silent mode it exports at once;
 * otherwise it runs TFormExpEDI, whose mittente() collects what the window holds. The window saves
 * through a salva callback that apri installs, which asks first when the file was not read whole.
 * EdiModoMittente only edits and saves, and EdiModoFinestra adds the export page and the "Esporta"
 * button. Shared state from statoEdi() carries the message type, mode, confirmation flag and last
 * file written; the public entry points set the message type before calling ApriEsportazioneEDI.
 */
#include "docstore/ui/form_exp_edi.h"

#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "base/ui/griglia_modificabile.h"
#include "base/ui/tab_order.h"
#include "base/ui/testo_dati.h"
#include "base/ui/testo_rtf.h"
#include "base/ultima.h"
#include "docstore/campi_doc.h"
#include "docstore/edi_corrente.h"
#include "docstore/stato_documenti.h"
#include "docstore/tipi_documento.h"
#include "docstore/ui/file_non_letto.h"
#include "report/ui/griglia_widget.h"
#include "shell/avvio_programma.h"
#include "shell/ui/contratto_finestra.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace docstore::ui {

namespace {

// Object names of the sender boxes, in TestoMittente order. m_testi, kLarghezze and dati.testi are
// all indexed the same way, so a box is found by casting its TestoMittente value.
constexpr const char16_t* kNomiTesti[NumTestiMittente] = {
    u"Edit_Edi_Mitt_1", u"Edit_RAGSOCF", u"Edit_INDIRF",   u"Edit_CITTAF",     u"Edit_PROVF",
    u"Edit_CAPF",       u"Edit_NAZIOF",  u"Edit_PIVANAZF", u"Edit_TRIBUNALE",  u"Edit_LICIMPEXP",
    u"Edit_CCIAA",      u"Edit_CAPSOC",  u"Edit_PIVAINT",  u"Edit_CODFISC",    u"Edit_TELEFONO",
    u"Edit_TELEFAX",    u"Edit_TELEX",   u"Edit_EMAIL",    u"Edit_Edi_CodNad",
};
// The maximum length of each sender box, same index as kNomiTesti. It also sets the minimum width:
// the width of a 'W' times min(length, 35), halved, so 70 and 35 give the same width and 9 gives
// four and a half.
constexpr int kLarghezze[NumTestiMittente] = {35, 70, 70, 35, 9,  9,  3,  35, 35, 35,
                                              35, 35, 35, 35, 25, 25, 25, 70, 35};
// Message names and grid tab captions, indexed by the message type clamped to 0..2.
constexpr const char16_t* kNomiMessaggio[] = {u"INVOIC", u"DESADV", u"ORDERS"};
constexpr const char16_t* kSchede[] = {u"INVOIC   (Fatture)", u"DESDV   (DdT)",
                                       u"ORDERS   (Ordini)"};

// A read-only label for document data: selectable with the mouse and marked as data text.
QLabel* etichettaDati(QWidget* parent, const QString& nome, const QString& testo)
{
    auto* l = new QLabel(testo, parent);
    l->setObjectName(nome);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    base::ui::markDataText(l);
    return l;
}

}  // namespace

// tipo is clamped to 0..2 so it always indexes kNomiMessaggio, m_griglie and the grid tabs within
// range.
TFormExpEDI::TFormExpEDI(int modo, int tipo, const MittenteEdi& dati, const InfoDocumentoEdi& info,
                         const std::array<QString, 33>& domande, QWidget* parent)
    : QDialog(parent), m_modo(modo), m_tipo(std::clamp(tipo, 0, 2)), m_domande(domande)
{
    setObjectName(u"FormExpEDI"_s);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(base::AggiungiPrefissoTitolo(
        modo == EdiModoMittente ? u"Dati del Mittente utilizzati per il formato Euritmo"_s
                                : u"Esportazione dei dati del documento in formato Euritmo"_s));

    m_titolo = new QLabel(
        u"Esportazione in formato Euritmo-"_s + QString::fromUtf16(kNomiMessaggio[m_tipo]), this);
    m_titolo->setObjectName(u"Label_Titolo"_s);
    QFont grassetto = m_titolo->font();
    grassetto.setBold(true);
    grassetto.setPointSizeF(grassetto.pointSizeF() * 1.3);
    m_titolo->setFont(grassetto);

    m_pagine = new QTabWidget(this);
    m_pagine->setObjectName(u"PageControl1"_s);

    // Export page.
    m_paginaExp = new QWidget(m_pagine);
    m_paginaExp->setObjectName(u"TabSheet1"_s);
    auto* exp = new QFormLayout(m_paginaExp);
    exp->addRow(u"Numero"_s, etichettaDati(m_paginaExp, u"Label_Numero"_s, info.numero));
    exp->addRow(u"del"_s, etichettaDati(m_paginaExp, u"Label_Data"_s, info.data));
    exp->addRow(u"Intestato a "_s,
                etichettaDati(m_paginaExp, u"Label_Intestato"_s, info.intestatario));
    exp->addRow(u"Dest. Merce"_s,
                etichettaDati(m_paginaExp, u"Label_DestMerce"_s, info.destinazione));
    exp->addRow(u"Verrà creato il seguente file EDI "_s,
                etichettaDati(m_paginaExp, u"Label_NomeFile"_s, info.nomeFile));
    exp->addRow(u"nella cartella"_s,
                etichettaDati(m_paginaExp, u"Label_Cartella"_s, info.cartella));

    // Information page: the help text of the message kind.
    m_paginaHelp = new QWidget(m_pagine);
    m_paginaHelp->setObjectName(u"TabSheet2"_s);
    m_richEdit1 = new QTextEdit(m_paginaHelp);
    m_richEdit1->setObjectName(u"RichEdit1"_s);
    m_richEdit1->setReadOnly(true);
    // The filter on the help viewport turns a double-click into ingrandisciHelp.
    m_richEdit1->viewport()->installEventFilter(this);
    auto* help = new QVBoxLayout(m_paginaHelp);
    help->addWidget(m_richEdit1);

    // Sender page.
    m_paginaMittente = new QWidget(m_pagine);
    m_paginaMittente->setObjectName(u"TabSheet3"_s);
    m_checkBox1 =
        base::ui::makeCheckBox(m_paginaMittente, u"CheckBox1"_s, u"Consenti Modifica dei dati"_s);
    m_gruppoMittente = new QGroupBox(u" Dati Mittente "_s, m_paginaMittente);
    m_gruppoMittente->setObjectName(u"GroupBox1"_s);
    auto* griglia = new QGridLayout(m_gruppoMittente);
    const QFontMetrics fm(font());
    for (int i = 0; i < NumTestiMittente; ++i) {
        auto* e = new QLineEdit(m_gruppoMittente);
        e->setObjectName(QString::fromUtf16(kNomiTesti[i]));
        e->setMaxLength(kLarghezze[i]);
        e->setText(dati.testi[std::size_t(i)].toUpper());
        // textEdited fires only for user edits, not for setText, so the upper-casing below does
        // not call itself again. The cursor is saved and restored because setText moves it to the
        // end.
        e->setMinimumWidth(fm.horizontalAdvance(u'W') * std::min(kLarghezze[i], 35) / 2);
        // Every box shows and keeps upper case.
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            if (t != t.toUpper()) {
                const int cursore = e->cursorPosition();
                e->setText(t.toUpper());
                e->setCursorPosition(cursore);
            }
        });
        m_testi[std::size_t(i)] = e;
    }
    m_comboMitt = new QComboBox(m_gruppoMittente);
    m_comboMitt->setObjectName(u"ComboBox_Edi_Mitt_2"_s);
    m_comboMitt->addItems(VociQualificatoreMittente());
    // Stored combo indices are clamped, so a value out of range in the file still selects an
    // existing entry.
    m_comboMitt->setCurrentIndex(std::clamp(dati.ComboBox_Edi_Mitt_2, 0, 2));
    m_comboCodNad = new QComboBox(m_gruppoMittente);
    m_comboCodNad->setObjectName(u"ComboBox_Edi_CodNad"_s);
    m_comboCodNad->addItems(VociQualificatoreCodNad());
    m_comboCodNad->setCurrentIndex(std::clamp(dati.ComboBox_Edi_CodNad, 0, 4));

    auto etichetta = [&](TestoMittente t) {
        auto* l = new QLabel(EtichettaMittente(t), m_gruppoMittente);
        l->setBuddy(m_testi[std::size_t(t)]);
        return l;
    };
    using T = TestoMittente;
    auto* id = new QLabel(EtichettaMittente(T::Edit_Edi_Mitt_1), m_gruppoMittente);
    id->setWordWrap(true);
    griglia->addWidget(id, 0, 0, 1, 4);
    griglia->addWidget(m_testi[0], 1, 0, 1, 2);
    griglia->addWidget(m_comboMitt, 1, 2, 1, 2);
    // Rows 0 and 1 hold the identifier caption and box; r counts the rows after them, and coppia
    // places two label-box pairs on one row and advances r.
    int r = 2;
    auto coppia = [&](T a, T b) {
        griglia->addWidget(etichetta(a), r, 0);
        griglia->addWidget(m_testi[std::size_t(a)], r, 1);
        griglia->addWidget(etichetta(b), r, 2);
        griglia->addWidget(m_testi[std::size_t(b)], r, 3);
        ++r;
    };
    griglia->addWidget(etichetta(T::Edit_RAGSOCF), r, 0);
    griglia->addWidget(m_testi[std::size_t(T::Edit_RAGSOCF)], r++, 1, 1, 3);
    griglia->addWidget(etichetta(T::Edit_INDIRF), r, 0);
    griglia->addWidget(m_testi[std::size_t(T::Edit_INDIRF)], r++, 1, 1, 3);
    {
        auto* riga = new QHBoxLayout;
        riga->addWidget(m_testi[std::size_t(T::Edit_CITTAF)], 4);
        riga->addWidget(etichetta(T::Edit_PROVF));
        riga->addWidget(m_testi[std::size_t(T::Edit_PROVF)], 1);
        riga->addWidget(etichetta(T::Edit_CAPF));
        riga->addWidget(m_testi[std::size_t(T::Edit_CAPF)], 1);
        riga->addWidget(etichetta(T::Edit_NAZIOF));
        riga->addWidget(m_testi[std::size_t(T::Edit_NAZIOF)], 1);
        griglia->addWidget(etichetta(T::Edit_CITTAF), r, 0);
        griglia->addLayout(riga, r++, 1, 1, 3);
    }
    coppia(T::Edit_PIVANAZF, T::Edit_PIVAINT);
    coppia(T::Edit_CODFISC, T::Edit_TRIBUNALE);
    coppia(T::Edit_LICIMPEXP, T::Edit_CCIAA);
    coppia(T::Edit_CAPSOC, T::Edit_TELEFONO);
    coppia(T::Edit_TELEFAX, T::Edit_TELEX);
    griglia->addWidget(etichetta(T::Edit_EMAIL), r, 0);
    griglia->addWidget(m_testi[std::size_t(T::Edit_EMAIL)], r++, 1, 1, 3);
    griglia->addWidget(etichetta(T::Edit_Edi_CodNad), r, 0);
    griglia->addWidget(m_testi[std::size_t(T::Edit_Edi_CodNad)], r, 1);
    griglia->addWidget(m_comboCodNad, r++, 2, 1, 2);
    griglia->setColumnStretch(1, 1);
    griglia->setColumnStretch(3, 1);
    m_salva1 = base::ui::makeButton(m_paginaMittente, u"BitBtn_Salva1"_s, u"Salva Parametri"_s);
    // Tab follows the rows as they stand, not the order of the file's fields.
    {
        // The check box comes first, then the identifier box and its combo, the sender boxes in
        // layout order, the NAD code combo and the save button.
        QList<QWidget*> ordine{m_checkBox1};
        auto testo = [&](T t) { ordine << m_testi[std::size_t(t)]; };
        testo(T::Edit_Edi_Mitt_1);
        ordine << m_comboMitt;
        for (T t :
             {T::Edit_RAGSOCF, T::Edit_INDIRF, T::Edit_CITTAF, T::Edit_PROVF, T::Edit_CAPF,
              T::Edit_NAZIOF, T::Edit_PIVANAZF, T::Edit_PIVAINT, T::Edit_CODFISC, T::Edit_TRIBUNALE,
              T::Edit_LICIMPEXP, T::Edit_CCIAA, T::Edit_CAPSOC, T::Edit_TELEFONO, T::Edit_TELEFAX,
              T::Edit_TELEX, T::Edit_EMAIL, T::Edit_Edi_CodNad})
            testo(t);
        ordine << m_comboCodNad << m_salva1;
        base::ui::tabOrder(ordine);
    }
    auto* mitt = new QVBoxLayout(m_paginaMittente);
    mitt->addWidget(m_checkBox1);
    mitt->addWidget(m_gruppoMittente, 1);
    auto* rigaSalva1 = new QHBoxLayout;
    rigaSalva1->addStretch(1);
    rigaSalva1->addWidget(m_salva1);
    mitt->addLayout(rigaSalva1);

    // Mapping page.
    auto* paginaCorr = new QWidget(m_pagine);
    paginaCorr->setObjectName(u"TabSheet4"_s);
    m_checkBox2 =
        base::ui::makeCheckBox(paginaCorr, u"CheckBox2"_s, u"Consenti Modifica dei dati"_s);
    m_gruppoCorrispondenze = new QGroupBox(u" Dati Aggiuntivi del documento "_s, paginaCorr);
    m_gruppoCorrispondenze->setObjectName(u"GroupBox2"_s);
    m_tabGriglie = new QTabWidget(m_gruppoCorrispondenze);
    m_tabGriglie->setObjectName(u"PageControl2"_s);
    // One grid per message type. Every grid is built and filled, so mittente() saves all three,
    // but only the tab of m_tipo is shown.
    for (int k = 0; k < 3; ++k) {
        auto* g = new base::ui::GrigliaModificabile(NumVociEdi(k), 3, m_tabGriglie);
        g->setObjectName(u"StringGrid"_s + QString::number(k + 1));
        g->setHorizontalHeaderLabels(
            {u"Dato da esportare"_s, u"N. Dato Agg."_s, u"Dato aggiuntivo del documento"_s});
        g->verticalHeader()->hide();
        g->horizontalHeader()->setStretchLastSection(true);
        report::ui::ImpostaGrigliaJvSg(g);
        m_griglie[std::size_t(k)] = g;
        m_tabGriglie->addTab(g, QString::fromUtf16(kSchede[k]));
        m_tabGriglie->setTabVisible(k, k == m_tipo);
        riempiGriglia(k, dati.griglie[std::size_t(k)]);
        // A number typed is checked once its editor is closed: its message may take the focus.
        g->regole = [this, k](const base::ui::CellaLasciata& c) {
            // The callback always returns true, so leaving a cell is never refused. Only a changed
            // number in column 1 reruns aggiornaGriglia.
            if (c.cambiata && c.cella.column() == 1)
                aggiornaGriglia(k);
            return true;
        };
    }
    base::ui::SaltaPagineNascoste(m_tabGriglie);
    m_tabGriglie->setCurrentIndex(m_tipo);
    auto* corr = new QVBoxLayout(m_gruppoCorrispondenze);
    corr->addWidget(m_tabGriglie);
    m_salva2 = base::ui::makeButton(paginaCorr, u"BitBtn_Salva2"_s, u"Salva Parametri"_s);
    m_ripristina = base::ui::makeButton(paginaCorr, u"BitBtn_Ripr"_s, u"Ripristina Parametri"_s);
    auto* paginaC = new QVBoxLayout(paginaCorr);
    paginaC->addWidget(m_checkBox2);
    paginaC->addWidget(m_gruppoCorrispondenze, 1);
    auto* rigaSalva2 = new QHBoxLayout;
    rigaSalva2->addStretch(1);
    rigaSalva2->addWidget(m_ripristina);
    rigaSalva2->addWidget(m_salva2);
    paginaC->addLayout(rigaSalva2);

    m_pagine->addTab(m_paginaExp, u"Creazione file EDI "_s);
    m_pagine->addTab(m_paginaHelp, u"Informazioni"_s);
    m_pagine->addTab(m_paginaMittente, u"Dati Mittente"_s);
    m_pagine->addTab(paginaCorr, u"Dati Aggiuntivi"_s);
    // The export page exists only in EdiModoFinestra; SaltaPagineNascoste is applied after the
    // tabs are hidden.
    m_pagine->setTabVisible(0, modo == EdiModoFinestra);
    base::ui::SaltaPagineNascoste(m_pagine);

    auto* pulsanti = new shell::ui::PannelloPulsanti(this);
    m_esporta = base::ui::makeButton(pulsanti, u"BitBtn_Exp"_s, u"Esporta"_s);
    m_chiudi = base::ui::makeButton(pulsanti, u"BitBtn2"_s,
                                    modo == EdiModoMittente ? u"Chiudi"_s : u"Annulla"_s);
    m_esporta->setVisible(modo == EdiModoFinestra);
    pulsanti->righe()->addStretch(1);
    pulsanti->righe()->addWidget(m_esporta);
    pulsanti->righe()->addWidget(m_chiudi);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_titolo);
    layout->addWidget(m_pagine, 1);
    layout->addWidget(pulsanti);

    m_contratto = new shell::ui::ContrattoFinestra(this, u"FormExpEDI"_s,
                                                   shell::ui::ContrattoFinestra::Tipo::Fissa,
                                                   u"vendite\\esportazione_euritmo.html"_s);

    connect(m_checkBox1, &QCheckBox::toggled, this, [this] { aggiornaAbilitati(); });
    connect(m_checkBox2, &QCheckBox::toggled, this, [this] { aggiornaAbilitati(); });
    // Pending cell edits are confirmed first, so an open editor's text is part of what is saved.
    // salva may be unset. A successful save closes the window only in EdiModoMittente.
    auto salvaClic = [this] {
        if (!base::ui::confermaCelleAperte(this))
            return;
        if (salva && salva(mittente()) && m_modo == EdiModoMittente)
            accept();
    };
    connect(m_salva1, &QPushButton::clicked, this, salvaClic);
    connect(m_salva2, &QPushButton::clicked, this, salvaClic);
    connect(m_ripristina, &QPushButton::clicked, this, &TFormExpEDI::RipristinaParametri);
    // m_confermata is set before accept so that apri can tell an export apart from a plain close.
    connect(m_esporta, &QPushButton::clicked, this, [this] {
        if (!base::ui::confermaCelleAperte(this))
            return;
        m_confermata = true;
        accept();
    });
    connect(m_chiudi, &QPushButton::clicked, this, &QDialog::reject);
    // The help text is loaded only when its page is opened, and caricaHelp skips reloading a type
    // already loaded.
    connect(m_pagine, &QTabWidget::currentChanged, this, [this] {
        if (m_pagine->currentWidget() == m_paginaHelp)
            caricaHelp();
    });

    // The sender counts as complete when both the identifier and the company name are non-blank.
    // Otherwise the window opens on the sender page with both editing boxes ticked, just as in
    // sender mode.
    const bool mittenteCompleto = !dati.testo(T::Edit_Edi_Mitt_1).trimmed().isEmpty() &&
                                  !dati.testo(T::Edit_RAGSOCF).trimmed().isEmpty();
    if (modo == EdiModoMittente || !mittenteCompleto) {
        m_checkBox1->setChecked(true);
        m_checkBox2->setChecked(true);
        m_pagine->setCurrentWidget(m_paginaMittente);
        m_testi[0]->setFocus();
    } else {
        m_pagine->setCurrentWidget(m_paginaExp);
    }
    // toggled fires only on a change, so when the boxes stay unchecked this call is what disables
    // the groups and hides the save buttons.
    aggiornaAbilitati();
    if (modo == EdiModoFinestra)
        m_esporta->setDefault(true);
}

// Fills one grid under a signal blocker: column 1 is editable and holds each stored entry trimmed,
// columns 0 and 2 are read-only. The rows are the entries plus 100, kept between 100 and 9,998: 5
// entries give 104 rows, none give 100. Rows beyond the list get empty text from value(i).
void TFormExpEDI::riempiGriglia(int tipo, const QStringList& celle)
{
    QTableWidget* g = m_griglie[std::size_t(tipo)];
    const QSignalBlocker blocco(g);
    // Room for 100 more rows than the file holds, 101 to 9,999 with the title row, which is
    // the header here.
    const int righe = std::clamp(int(celle.size()) + 100, 101, 9999) - 1;
    g->clearContents();
    g->setRowCount(righe);
    for (int i = 0; i < righe; ++i) {
        auto* etichetta = new QTableWidgetItem;
        etichetta->setFlags(Qt::ItemIsEnabled);
        g->setItem(i, 0, etichetta);
        g->setItem(i, 1, new QTableWidgetItem(celle.value(i).trimmed()));
        auto* domanda = new QTableWidgetItem;
        domanda->setFlags(Qt::ItemIsEnabled);
        g->setItem(i, 2, domanda);
    }
    aggiornaGriglia(tipo);
}

// Column 0 is labelled only for the first NumVociEdi(tipo) rows, and mittente() saves only
// labelled rows. A number from 1 to 33 shows the matching additional-data name, for example "7"
// shows m_domande[6]. Any other number, such as "40", clears both cells. One errore flag runs
// through every conversion and is reported once at the end.
void TFormExpEDI::aggiornaGriglia(int tipo)
{
    QTableWidget* g = m_griglie[std::size_t(tipo)];
    const QSignalBlocker blocco(g);
    bool errore = false;
    const int voci = NumVociEdi(tipo);
    for (int i = 0; i < g->rowCount(); ++i) {
        if (QTableWidgetItem* etichetta = g->item(i, 0))
            etichetta->setText(i < voci ? EtichettaEdi(tipo, i + 1) : QString());
        QTableWidgetItem* cella = g->item(i, 1);
        QTableWidgetItem* domanda = g->item(i, 2);
        if (!cella || !domanda)
            continue;
        const int n = base::TestoInInteroErr(cella->text(), errore);
        if (n < 1 || n > 33) {
            cella->setText(QString());
            domanda->setText(QString());
        } else {
            domanda->setText(m_domande[std::size_t(n - 1)]);
        }
    }
    g->resizeColumnsToContents();
    base::SegnalaDatiErrati(errore, u"Numero Dato Aggiuntivo"_s);
}

// Only the grid of the current message type is reset. Defaults overwrite column 1 under a signal
// blocker, then one aggiornaGriglia pass relabels the rows and checks the numbers.
void TFormExpEDI::RipristinaParametri()
{
    QTableWidget* g = m_griglie[std::size_t(m_tipo)];
    const QStringList predefiniti = GrigliaPredefinita(m_tipo);
    {
        const QSignalBlocker blocco(g);
        for (int i = 0; i < predefiniti.size() && i < g->rowCount(); ++i)
            if (QTableWidgetItem* cella = g->item(i, 1))
                cella->setText(predefiniti[i]);
    }
    aggiornaGriglia(m_tipo);
}

// Each message type has its own help file, numbered 100 plus the type, so 100 to 102.
QString TFormExpEDI::FileHelpEdi(int tipo)
{
    return base::PercorsoRtfHelp(u"FormExpEDI"_s, 100 + tipo);
}

// m_tipoHelp remembers which type is loaded. The text stays empty unless MostraInfoRtf is set, the
// file exists and it loads.
void TFormExpEDI::caricaHelp()
{
    if (m_tipoHelp == m_tipo)
        return;
    m_tipoHelp = m_tipo;
    m_richEdit1->clear();
    const QString percorso = FileHelpEdi(m_tipo);
    platform::RtfDocument documento;
    if (base::ultima().MostraInfoRtf && QFileInfo::exists(percorso) &&
        base::ui::loadRtfFile(percorso, documento))
        base::ui::fillTextDocument(documento, *m_richEdit1->document());
}

// -2 never equals a clamped type, so caricaHelp always reloads after the viewer closes.
void TFormExpEDI::ingrandisciHelp()
{
    const QString percorso = FileHelpEdi(m_tipo);
    const auto& visualizza = shell::serviziPrincipale().VisualizzaFileRtf;
    if (!visualizza || !QFileInfo::exists(percorso))
        return;
    visualizza(percorso, u"Help"_s, true, true, false);
    // The viewer may have changed the text.
    m_tipoHelp = -2;
    caricaHelp();
}

// The double-click on the help viewport is consumed, so it does not also select text in the
// editor.
bool TFormExpEDI::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == m_richEdit1->viewport() && evento->type() == QEvent::MouseButtonDblClick) {
        ingrandisciHelp();
        return true;
    }
    return QDialog::eventFilter(oggetto, evento);
}

void TFormExpEDI::aggiornaAbilitati()
{
    m_gruppoMittente->setEnabled(m_checkBox1->isChecked());
    m_salva1->setVisible(m_checkBox1->isChecked());
    m_gruppoCorrispondenze->setEnabled(m_checkBox2->isChecked());
    m_salva2->setVisible(m_checkBox2->isChecked());
    m_ripristina->setVisible(m_checkBox2->isChecked());
}

// Either box enables saving after "Esporta"; apri reads this to decide whether to save.
bool TFormExpEDI::modificaConsentita() const
{
    return m_checkBox1->isChecked() || m_checkBox2->isChecked();
}

// Texts keep only printable characters and are trimmed. Each grid contributes one entry per
// labelled row, in row order, with an empty string when a row has no cell.
MittenteEdi TFormExpEDI::mittente() const
{
    MittenteEdi m;
    m.ComboBox_Edi_Mitt_2 = m_comboMitt->currentIndex();
    m.ComboBox_Edi_CodNad = m_comboCodNad->currentIndex();
    for (int i = 0; i < NumTestiMittente; ++i)
        m.testi[std::size_t(i)] = base::SoloStampabili(m_testi[std::size_t(i)]->text()).trimmed();
    for (int k = 0; k < 3; ++k) {
        const QTableWidget* g = m_griglie[std::size_t(k)];
        for (int i = 0; i < g->rowCount(); ++i) {
            if (g->item(i, 0) && !g->item(i, 0)->text().isEmpty())
                m.griglie[std::size_t(k)]
                    << (g->item(i, 1) ? g->item(i, 1)->text().trimmed() : QString());
        }
    }
    return m;
}

namespace {

// The error shows the location when there is one, otherwise the message; the result tells the
// caller whether the save succeeded.
bool salvaConMessaggio(const MittenteEdi& m)
{
    const platform::Result r = SalvaParametriEDI(m);
    if (!r.ok) {
        const QString dove = r.location.isEmpty() ? r.message : r.location;
        (void)base::ControllaIOScrittura(u"SalvaIn "_s + dove, 31);
        base::ErroreTrPiu(u"Nel salvataggio dati "_s, dove);
    }
    return r.ok;
}

// Returns whether the document was confirmed and, when it was exported, written. The shared flags
// and the last file name are reset first, so a failed run leaves no stale values.
bool apri(int modo)
{
    StatoEdi& e = statoEdi();
    e.EsportazioneConfermata = false;
    e.ModoEsportazioneEDI = modo;
    e.ultimoFile.clear();
    LetturaMittenteEdi lettura;
    const QString file = FileMittenteEDI();
    // A file that cannot be read is logged; the window opens empty with the default grids.
    const bool letto = CaricaMittenteEdi(file, lettura).ok;
    base::SegnalaDatiErrati(lettura.datiErrati, QFileInfo(file).fileName());
    // What the window shows of a file not read whole replaces it only when the user says so.
    bool nonLetto = !letto || lettura.datiErrati;
    // The lambda holds nonLetto and file by reference; it is used only while apri runs, since the
    // dialog is a local. After one successful save nonLetto turns false and later saves no longer
    // ask.
    const auto salva = [&nonLetto, &file](const MittenteEdi& m) {
        if (nonLetto && !SostituireFileNonLetto(file))
            return false;
        const bool ok = salvaConMessaggio(m);
        nonLetto = nonLetto && !ok;
        return ok;
    };
    CaricaCorrispondenzeEdi();

    // The sender's texts are upper case, as the window shows and keeps them, also when no
    // window opens.
    MittenteEdi mittente = lettura.dati;
    for (QString& testo : mittente.testi)
        testo = testo.toUpper();
    const DocumentoEdi doc = DocumentoEdiCorrente();
    // Silent mode opens no window and exports the sender data just as it was read.
    if (modo == EdiModoSilenzioso) {
        e.EsportazioneConfermata = true;
    } else {
        const ParametriEdi p = ParametriEdiCorrenti(mittente);
        const Rec_TestFatt2v& t = doc.testata;
        InfoDocumentoEdi info;
        info.numero = TestoNumFattura(t, p.NumerazioneAlfaOk);
        info.data =
            base::DueCifre(t.DGG) + u'/' + base::DueCifre(t.DMM) + u'/' + QString::number(t.DAA);
        info.intestatario = NomeClienteDoc(t);
        info.destinazione = t.DestMercNom + u' ' + t.DestMercInd + u' ' + t.DestMercCit;
        info.nomeFile = QFileInfo(NomeFileEdi(e.TipoMessaggioEDI, doc, p)).fileName();
        info.cartella = p.CartellaFileEdi;
        TFormExpEDI dialogo(modo, e.TipoMessaggioEDI, mittente, info,
                            stato().ParametriDoc.NomiDatiAggDoc, QApplication::activeWindow());
        dialogo.salva = salva;
        // The warning is shown only when exporting; sender mode already opens on the sender page.
        if (modo == EdiModoFinestra &&
            (mittente.testo(TestoMittente::Edit_Edi_Mitt_1).trimmed().isEmpty() ||
             mittente.testo(TestoMittente::Edit_RAGSOCF).trimmed().isEmpty()))
            base::MostraAvviso(u"Inserire i dati relativi al Mittente e salvare"_s);
        dialogo.exec();
        // The confirmation flag and the sender are read back after the dialog closes, so the
        // export uses the data as edited.
        e.EsportazioneConfermata = dialogo.esportazioneConfermata();
        mittente = dialogo.mittente();
        // An export keeps the edits too; one that cannot be saved is still exported.
        if (e.EsportazioneConfermata && dialogo.modificaConsentita())
            (void)salva(mittente);
    }
    // Sender mode never exports. A confirmed export in the other modes writes the file with
    // parameters rebuilt from the final sender data.
    if (e.EsportazioneConfermata && modo != EdiModoMittente) {
        const ParametriEdi p = ParametriEdiCorrenti(mittente);
        const bool scritto =
            EsportaMessaggioEdi(e.TipoMessaggioEDI, modo, doc, p, e.esportazione, &e.ultimoFile).ok;
        // A silent export is one of a run, which closes the file at its end.
        if (modo != EdiModoSilenzioso)
            e.esportazione.file.close();
        // A write that fails clears the last file name and returns false even though the export
        // was confirmed.
        if (!scritto) {
            e.ultimoFile.clear();
            return false;
        }
    }
    return e.EsportazioneConfermata;
}

}  // namespace

// The entry point also receives false as its value besides the lambda.
bool ApriEsportazioneEDI(int modo)
{
    return base::ui::entryPoint([&] { return apri(modo); }, false);
}

// The message type is clamped to 0..2. TipoTracciatoFilconad is set to 9 for the run and the
// previous value is restored after it, whatever the result.
bool EsportaDocumentoEDI(bool silenzioso, int tipoMessaggio)
{
    StatoEdi& e = statoEdi();
    e.TipoMessaggioEDI = std::clamp(tipoMessaggio, 0, 2);
    ParametriEdi p;
    p.PiuCodiciFornitore = e.PiuCodiciFornitore;
    p.CodiceFornitoreGdo = e.CodiceFornitoreGdo;
    e.CodiceFornitoreEDI = CodiceFornitoreDoc(stato().Testata.REC, p);
    const int tracciato = e.TipoTracciatoFilconad;
    e.TipoTracciatoFilconad = 9;
    const bool ok = ApriEsportazioneEDI(silenzioso ? EdiModoSilenzioso : EdiModoFinestra);
    statoEdi().TipoTracciatoFilconad = tracciato;
    return ok;
}

// Always an invoice, in window mode, with the supplier code given by the caller.
bool EsportaFatturaEDI(const QString& codiceFornitore)
{
    StatoEdi& e = statoEdi();
    e.TipoMessaggioEDI = EdiInvoic;
    e.CodiceFornitoreEDI = codiceFornitore;
    return ApriEsportazioneEDI(EdiModoFinestra);
}

// Opens in sender mode with the invoice type, so the title names INVOIC and only that grid tab
// shows.
bool MostraMittenteEDI()
{
    statoEdi().TipoMessaggioEDI = EdiInvoic;
    return ApriEsportazioneEDI(EdiModoMittente);
}

}  // namespace docstore::ui
