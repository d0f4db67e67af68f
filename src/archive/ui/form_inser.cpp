/*
 * Record editor for inserting, changing, viewing or deleting one archive element. The dialog keeps
 * no record data of its own: values, mode flags, options and the current row live in statoInser(),
 * and aggiornaGriglie redraws everything from there. The main grid lists every field and up to
 * five page grids show subsets; an edit in any grid is mapped to its main row by rigaPrincipale,
 * stored in valoriRighe, processed by ElaboraCella and redrawn. Saving runs salva then registra;
 * closing, by button, Escape or window, asks lasciaModifiche, which may call registra.
 */
#include "archive/ui/form_inser.h"

#include "archive/elabora_cella.h"
#include "archive/elementi.h"
#include "archive/inserimento.h"
#include "archive/inserimento_vista.h"
#include "archive/ui/barra_menu_inser.h"
#include "archive/ui/form_ar_note.h"
#include "archive/ui/griglie_inser.h"
#include "archive/ui/pannello_dato_inser.h"
#include "archive/ui/pulsante_riga.h"
#include "base/messaggi.h"
#include "base/presenter.h"
#include "base/routine_varie.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "base/ui/griglia_modificabile.h"
#include "shell/ui/contratto_finestra.h"

#include <QCheckBox>
#include <QChildEvent>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace archive::ui {

// The order matters: costruisci creates the widgets that impostaTesti and aggiornaGriglie write
// to, and the first row's value column is selected only once the rows exist.
TFormInser::TFormInser(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormInser"_s);
    new shell::ui::ContrattoFinestra(this, u"FormInser"_s,
                                     shell::ui::ContrattoFinestra::Tipo::Ridimensionabile,
                                     statoInser().PaginaHelpInser);
    costruisci();
    impostaTesti();
    aggiornaGriglie();
    m_StringGridk2->setFocus();
    if (m_StringGridk2->rowCount() > 0)
        m_StringGridk2->setCurrentCell(0, 2);
}

TFormInser::~TFormInser() = default;

// Page grids are made for all five pages; those not shown are hidden instead of added as tabs, so
// aggiornaGriglie and collega can treat all five alike.
void TFormInser::costruisci()
{
    const StatoInser& s = statoInser();
    const RecArchivio* arc = s.ArchivioInser;
    auto* colonna = new QVBoxLayout(this);

    auto* testa = new QHBoxLayout;
    colonna->addLayout(testa);
    m_Label1 = new QLabel(this);
    m_Label1->setObjectName(u"Label1"_s);
    m_Label_CodInt = new QLabel(this);
    m_Label_CodInt->setObjectName(u"Label_CodInt"_s);
    m_Panel4_Colr = new QLabel(u"Colore articolo"_s, this);
    m_Panel4_Colr->setObjectName(u"Panel4_Colr"_s);
    m_Panel4_Colr->setAutoFillBackground(true);
    m_Panel4_Colr->setVisible(arc && arc->DAT.TipoArchArticoliOk);
    testa->addWidget(m_Label1);
    testa->addStretch();
    testa->addWidget(m_Panel4_Colr);
    testa->addWidget(m_Label_CodInt);

    auto* centro = new QHBoxLayout;
    colonna->addLayout(centro, 1);
    m_PageControl1 = new QTabWidget(this);
    m_PageControl1->setObjectName(u"PageControl1"_s);
    m_StringGridk2 = NuovaGrigliaInser(this, u"StringGridk2"_s);
    m_PageControl1->addTab(m_StringGridk2, u"Anagrafica"_s);
    for (int k = 0; k < 5; ++k) {
        m_pagine[std::size_t(k)] =
            NuovaGrigliaInser(this, u"StringGrid_pg"_s + QString::number(k + 1));
        // Page k + 1 reads its flag and row count at index k + 1 but its name at k: for the first
        // page, VisPagInsAnagOk[1], righePagina[1] and NomiPagInsAnag[0], with a blank name shown
        // as "Pg1".
        const bool visibile = s.PagineInser && arc &&
                              arc->DAT.VisPagInsAnagOk[std::size_t(k + 1)] &&
                              s.righePagina[std::size_t(k + 1)] > 0;
        if (visibile) {
            const QString nome = arc->DAT.NomiPagInsAnag[std::size_t(k)].trimmed();
            m_PageControl1->addTab(m_pagine[std::size_t(k)],
                                   nome.isEmpty() ? u"Pg"_s + QString::number(k + 1) : nome);
        } else {
            m_pagine[std::size_t(k)]->hide();
        }
    }
    centro->addWidget(m_PageControl1, 3);

    m_PageControl2 = new PannelloDatoInser(arc && arc->DAT.GestFotoOk, this);
    centro->addWidget(m_PageControl2, 2);
    costruisciOpzioni(colonna, testa);
    // The menu bar gets the command buttons, so it must come after costruisciOpzioni, which
    // creates them; before that the pointers are null.
    m_MainMenu1 = new BarraMenuInser(
        {m_BitBtn1, m_BitBtn_Duplica, m_Button_Note, m_BitBtn_CodFis, m_BitBtn_CodAut}, this);
    colonna->setMenuBar(m_MainMenu1);
    connect(m_MainMenu1, &BarraMenuInser::recordCambiato, this, &TFormInser::aggiornaGriglie);
    collega();
    resize(1000, 640);
}

void TFormInser::costruisciOpzioni(QVBoxLayout* colonna, QBoxLayout* testa)
{
    auto* opzioni = new QHBoxLayout;
    colonna->addLayout(opzioni);
    m_CheckBox1 = base::ui::makeCheckBox(this, u"CheckBox1"_s, u"Segnala salvataggio"_s);
    m_CheckBox2 = base::ui::makeCheckBox(this, u"CheckBox2"_s, u"Azzera dopo l'inserimento"_s);
    m_CheckBox4 = base::ui::makeCheckBox(this, u"CheckBox4"_s, u"Inserisci in successione"_s);
    m_CheckBox_NoMovQta = base::ui::makeCheckBox(this, u"CheckBox_NoMovQta"_s,
                                                 u" Non registrare Mov. Q.tà Attuale"_s);
    m_CheckBox_sav =
        base::ui::makeCheckBox(this, u"CheckBox_sav"_s, u"Proteggi (disattiva il tasto Salva)"_s);
    m_CheckBox_CodAut = base::ui::makeCheckBox(this, u"CheckBox_CodAut"_s, u"Utilizza il codice"_s);
    m_SpinEdit_CodAut = base::ui::makeSpinBox(this, u"SpinEdit_CodAut"_s, 0, 99999999);
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_CheckBox1, m_CheckBox2, m_CheckBox4, m_CheckBox_NoMovQta,
                                         m_CheckBox_sav, m_CheckBox_CodAut, m_SpinEdit_CodAut})
        opzioni->addWidget(w);

    auto* comandi = new QHBoxLayout;
    m_Label3 = new QLabel(this);
    m_Label3->setObjectName(u"Label3"_s);
    m_Label3->setAutoFillBackground(true);
    m_BitBtn1 = base::ui::makeButton(this, u"BitBtn1"_s, u"&Salva"_s);
    m_BitBtn_Duplica = base::ui::makeButton(this, u"BitBtn_Duplica"_s, u"Duplica"_s);
    m_Button_Note = base::ui::makeButton(this, u"Button_Note"_s, u"Note"_s);
    m_Button_tab = base::ui::makeButton(this, u"Button_tab"_s, u"..."_s);
    m_BitBtn2 = base::ui::makeButton(this, u"BitBtn2"_s, u"Chiudi"_s);
    auto* aiuto = shell::ui::helpButton(this, u"BitBtn_Help"_s);
    comandi->addWidget(m_Label3);
    comandi->addStretch();
    comandi->addWidget(m_BitBtn1);
    costruisciComandi(testa, opzioni, comandi);
    opzioni->addStretch();
    colonna->addLayout(comandi);
    // The table button sits beside the current row of a field with a table.
    m_Button_tab->setParent(m_StringGridk2->viewport());
    // No focus, so clicking it leaves keyboard focus where it was.
    m_Button_tab->setFocusPolicy(Qt::NoFocus);
    m_Button_tab->hide();
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_BitBtn_Duplica, m_Button_Note, aiuto, m_BitBtn2})
        comandi->addWidget(w);
    // The two rows are filled in two places; Tab follows them as they are laid out.
    QWidget* precedente = nullptr;
    for (const QBoxLayout* r : std::initializer_list<const QBoxLayout*>{opzioni, comandi}) {
        for (int i = 0; i < r->count(); ++i) {
            QWidget* w = r->itemAt(i)->widget();
            // Spacers have no widget and labels take no Tab focus; both are skipped.
            if (!w || !(w->focusPolicy() & Qt::TabFocus))
                continue;
            if (precedente)
                QWidget::setTabOrder(precedente, w);
            precedente = w;
        }
    }
}

void TFormInser::collega()
{
    for (QTableWidget* g : std::initializer_list<QTableWidget*>{
             m_StringGridk2, m_pagine[0], m_pagine[1], m_pagine[2], m_pagine[3], m_pagine[4]}) {
        auto* griglia = static_cast<base::ui::GrigliaModificabile*>(g);
        // The callback always returns true, after cellaModificata has taken the value.
        griglia->regole = [this, g](const base::ui::CellaLasciata& c) {
            cellaModificata(g, c);
            return true;
        };
        // Enter and Tab go down to the next value once the value was taken, else stay on it.
        const auto dopo = [this, g](const QModelIndex& c) {
            return g->model()->index(m_avanza ? c.row() + 1 : c.row(), 2);
        };
        griglia->dopoInvio = dopo;
        griglia->dopoTab = dopo;
        // Row changes during a refill are ignored, since resizing the grids moves the current
        // cell; r is -1 when there is none.
        connect(g, &QTableWidget::currentCellChanged, this, [this, g](int r, int, int, int) {
            if (!m_aggiornando && r >= 0)
                rigaCorrenteCambiata(rigaPrincipale(g, r));
        });
        // The length label follows the value as it is typed, before the editor commits it.
        g->viewport()->installEventFilter(this);
    }
    connect(m_BitBtn1, &QPushButton::clicked, this,
            [this] { base::ui::entryPoint([this] { salva(); }); });
    // close(), not reject(), so closeEvent asks about unsaved changes.
    connect(m_BitBtn2, &QPushButton::clicked, this, &QDialog::close);
    connect(m_BitBtn_Duplica, &QPushButton::clicked, this, [this] { duplica(); });
    connect(m_Button_Note, &QPushButton::clicked, this, [this] { apriNote(); });
    connect(m_Button_tab, &QPushButton::clicked, this,
            [this] { base::ui::entryPoint([this] { scegliDaTabella(); }); });
    connect(m_StringGridk2->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &TFormInser::posizionaPulsanteTabella);
    connect(m_CheckBox1, &QCheckBox::toggled, this,
            [](bool on) { statoInser().opzioni.segnalaSalvataggio = on; });
    connect(m_CheckBox2, &QCheckBox::toggled, this,
            [](bool on) { statoInser().opzioni.azzeraDopoInserimento = on; });
    connect(m_CheckBox4, &QCheckBox::toggled, this,
            [](bool on) { statoInser().opzioni.inserisciInSuccessione = on; });
    connect(m_CheckBox_NoMovQta, &QCheckBox::toggled, this,
            [](bool on) { statoInser().opzioni.nonRegistrareMovQta = on; });
    // Protection disables Save and has the menu bar update to match.
    connect(m_CheckBox_sav, &QCheckBox::toggled, this, [this](bool on) {
        statoInser().opzioni.proteggi = on;
        m_BitBtn1->setEnabled(!on);
        m_MainMenu1->aggiorna();
    });
    connect(m_CheckBox_CodAut, &QCheckBox::toggled, this, [this](bool on) {
        statoInser().opzioni.usaCodiceAut = on;
        m_SpinEdit_CodAut->setVisible(on);
    });
    connect(m_SpinEdit_CodAut, &QSpinBox::valueChanged, this,
            [](int v) { statoInser().opzioni.codiceAut = v; });
}

void TFormInser::impostaTesti()
{
    StatoInser& s = statoInser();
    const RecArchivio* arc = s.ArchivioInser;
    const QString elemento = NomeElementoArchivio(arc);
    const TestiModo testi = TestiModoInser();
    setWindowTitle(base::AggiungiPrefissoTitolo(testi.parola + u' ' + elemento));
    m_BitBtn1->setText(testi.pulsante);
    m_BitBtn1->setShortcut(Qt::Key_F2);  // a new caption would take its mnemonic in its place
    m_BitBtn1->setToolTip(testi.suggerimento);
    m_BitBtn_Duplica->setToolTip(elemento + u" che si sta modificando viene inserito come nuovo"_s);
    // Duplica only when an existing element is shown, in modify or view mode.
    m_BitBtn_Duplica->setVisible(s.ModificaOk || s.VisualizzaOk);
    m_Button_Note->setToolTip(u"Visualizza Annotazioni"_s);
    // Notes need a stored element, so none while inserting.
    m_Button_Note->setEnabled(s.ElementoInser && !s.InserOk);
    m_Label_CodInt->setText(s.ElementoInser ? QString::number(s.ElementoInser->CodiceInt)
                                            : QString());

    const OpzioniInser& o = s.opzioni;
    const bool cambia = s.InserOk || s.ModificaOk;
    m_CheckBox1->setChecked(o.segnalaSalvataggio);
    m_CheckBox2->setChecked(o.azzeraDopoInserimento);
    m_CheckBox2->setVisible(s.InserOk);
    m_CheckBox4->setChecked(o.inserisciInSuccessione);
    m_CheckBox4->setVisible(s.InserOk && s.offriSuccessione);
    m_CheckBox_NoMovQta->setChecked(o.nonRegistrareMovQta);
    m_CheckBox_NoMovQta->setVisible(arc && arc->TipoArc7 == AArticoli78 && s.ModificaOk);
    m_CheckBox_sav->setChecked(o.proteggi);
    m_CheckBox_sav->setVisible(cambia);
    // Save is disabled only in the modes that change data; in view or delete mode it stays on,
    // since salva handles those modes too.
    m_BitBtn1->setEnabled(!(cambia && o.proteggi));
    const bool codAut = s.InserOk && arc && arc->DAT.InserCodAutoOk;
    m_CheckBox_CodAut->setVisible(codAut);
    m_CheckBox_CodAut->setChecked(o.usaCodiceAut);
    m_SpinEdit_CodAut->setValue(o.codiceAut);
    m_SpinEdit_CodAut->setVisible(codAut && o.usaCodiceAut);
    m_PageControl2->impostaTesti(cambia);
    impostaTestiComandi();
}

int TFormInser::rigaPrincipale(const QTableWidget* griglia, int riga) const
{
    if (griglia == m_StringGridk2)
        return riga;
    // The page number is the grid's index in m_pagine plus 1: m_pagine[2] is page 3.
    const int pagina =
        int(std::find(m_pagine.begin(), m_pagine.end(), griglia) - m_pagine.begin()) + 1;
    return RigaPrincipaleInser(pagina, riga);
}

// m_aggiornando stays set while rows are rebuilt, so current-cell changes and cell edits fired by
// the rebuild are ignored; the follow-up updates run after it is cleared, on the finished grids.
void TFormInser::aggiornaGriglie()
{
    StatoInser& s = statoInser();
    m_aggiornando = true;
    const bool modificabile = s.InserOk || s.ModificaOk;
    const int n = int(s.posizioniRighe.size());
    m_StringGridk2->setRowCount(n);
    for (int k = 0; k < 5; ++k)
        m_pagine[std::size_t(k)]->setRowCount(s.righePagina[std::size_t(k + 1)]);
    const QColor sfondo = ColoreQtInser(SfondoGrigliaInser());
    for (int r = 0; r < n; ++r) {
        const DidascalieRiga d = DidascalieRigaInser(r);
        // Each field has its page and its row in that page; a page outside 1 to 5 leaves the field
        // in the main grid only, otherwise the same cells are written to both grids.
        const auto [pagina, rigaPagina] = s.PaginaCampoInser[std::size_t(r)];
        for (int i = 0; i < 2; ++i) {
            QTableWidget* g =
                i == 0 ? m_StringGridk2
                       : (pagina >= 1 && pagina <= 5 ? m_pagine[std::size_t(pagina - 1)] : nullptr);
            if (!g)
                continue;
            const int riga = i == 0 ? r : rigaPagina;
            const Qt::ItemFlags fissa = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            CellaInser(g, riga, 0, d.numero, fissa);
            CellaInser(g, riga, 1, d.nome, fissa);
            // Only the value column can be editable, and only in insert or modify mode.
            CellaInser(g, riga, 2, s.valoriRighe.value(r),
                       modificabile ? fissa | Qt::ItemIsEditable : fissa)
                ->setBackground(sfondo);
        }
    }
    m_StringGridk2->resizeColumnToContents(0);
    m_StringGridk2->resizeColumnToContents(1);
    for (QTableWidget* g : m_pagine) {
        g->resizeColumnToContents(0);
        g->resizeColumnToContents(1);
    }
    // A negative colour means none: the panel goes back to the dialog's palette.
    if (s.coloreArticolo >= 0) {
        QPalette pal = m_Panel4_Colr->palette();
        pal.setColor(QPalette::Window, ColoreQtInser(s.coloreArticolo));
        m_Panel4_Colr->setPalette(pal);
    } else {
        m_Panel4_Colr->setPalette(palette());
    }
    m_Label1->setText(TestoPosizioneInser());
    m_aggiornando = false;
    aggiornaPannelloHelp();
    aggiornaLunghezza();
    m_PageControl2->aggiornaFoto();
    aggiornaBarra();
    aggiornaComandi();
}

void TFormInser::cellaModificata(QTableWidget* griglia, const base::ui::CellaLasciata& c)
{
    // Reset first, so Enter or Tab stays on the row unless the value is processed and accepted
    // below.
    m_avanza = false;
    const int riga = c.cella.row();
    if (m_aggiornando || c.cella.column() != 2 || !c.cambiata)
        return;
    StatoInser& s = statoInser();
    const int r = rigaPrincipale(griglia, riga);
    if (r < 0 || r >= s.valoriRighe.size())
        return;
    // The typed text goes into the shared state first, so the processing below sees it.
    s.valoriRighe[r] = griglia->item(riga, 2)->text();
    // The editor is closed: a chooser the value opens has the window to itself.
    base::ui::entryPoint([&] {
        statoInser().rigaCorrente = r;
        // Its result decides whether the cursor moves on; the grids are then rebuilt to show what
        // processing changed.
        m_avanza = ElaboraCella(true, true, true, r);
        aggiornaGriglie();
    });
}

void TFormInser::rigaCorrenteCambiata(int riga)
{
    if (riga < 0)
        return;
    statoInser().rigaCorrente = riga;
    aggiornaPannelloHelp();
    aggiornaLunghezza();
}

void TFormInser::aggiornaPannelloHelp()
{
    m_PageControl2->aggiorna();
    const QString suggerimento = SuggerimentoTabellaInser(PosizioneCorrenteInser());
    const StatoInser& s = statoInser();
    // The table button works only for a field with a table hint and in a mode that changes data.
    m_Button_tab->setEnabled(!suggerimento.isEmpty() && (s.InserOk || s.ModificaOk));
    m_Button_tab->setToolTip(suggerimento);
    posizionaPulsanteTabella();
}

// Run on row changes, scrolling and viewport resizes so the button follows the current row; the
// flag passed is true for rows whose number text ends in " #".
void TFormInser::posizionaPulsanteTabella()
{
    const QTableWidgetItem* numero = m_StringGridk2->item(m_StringGridk2->currentRow(), 0);
    PosizionaPulsanteRiga(m_Button_tab, m_StringGridk2, numero && numero->text().endsWith(u" #"_s));
}

// With inModifica the indicator measures the text being typed; otherwise IndicatoreLunghezza works
// from the state alone.
void TFormInser::aggiornaLunghezza(const QString* inModifica)
{
    const IndicatoreLunghezzaInser l =
        inModifica ? IndicatoreLunghezza(*inModifica) : IndicatoreLunghezza();
    m_Label3->setText(l.testo);
    QPalette pal = palette();
    // Too long shows on cyan; otherwise the label takes the grid's base colour.
    pal.setColor(QPalette::Window, l.troppoLungo ? QColor(0x00, 0xFF, 0xFF)
                                                 : m_StringGridk2->palette().color(QPalette::Base));
    m_Label3->setPalette(pal);
    if (l.beep)
        base::presenter().beep();
}

void TFormInser::lunghezzaInModifica(const QString& testo)
{
    aggiornaLunghezza(&testo);
}

void TFormInser::nuovoInserimento()
{
    NuovoInserimentoInser();
    impostaTesti();
    aggiornaGriglie();
    m_StringGridk2->setCurrentCell(0, 2);
}

// View mode steps to the next element and closes at the end; delete mode deletes; insert and
// modify save first.
void TFormInser::salva()
{
    StatoInser& s = statoInser();
    if (s.VisualizzaOk) {
        if (!passaAlSuccessivo())
            accept();
        return;
    }
    if (s.CancellaOk) {
        cancella();
        return;
    }
    // The mode is read before registra so the steps below follow the mode the save started in.
    const bool inserimento = s.InserOk;
    if (!registra())
        return;
    // With "Inserisci in successione" the dialog stays open on a fresh insert; a modification
    // moves to the next element when there is one; otherwise the dialog closes accepted.
    if (inserimento && s.opzioni.inserisciInSuccessione) {
        nuovoInserimento();
        return;
    }
    if (!inserimento && passaAlSuccessivo())
        return;
    accept();
}

bool TFormInser::registra()
{
    StatoInser& s = statoInser();
    if (!(s.InserOk || s.ModificaOk))
        return false;
    // Reached with "Proteggi" on only by "Si" to the closing question: say why nothing is saved.
    if (s.opzioni.proteggi) {
        base::AvvisoTr(
            u"Salvataggio disattivato da \"Proteggi\": le modifiche non sono state "
            u"salvate"_s);
        return false;
    }
    if (!base::ui::confermaCelleAperte(this))
        return false;
    // On a failed save the grids are redrawn from the state the failed save left; the photo is
    // written only after the data were saved.
    if (s.InserOk ? !salvaInserimento() : !SalvaDati(true, false)) {
        aggiornaGriglie();
        return false;
    }
    ScriviFotoElemento(m_PageControl2->foto());
    return true;
}

// registra is the save action handed over; the result decides whether closeEvent lets the window
// close.
bool TFormInser::lasciaModifiche()
{
    return LasciaModificheInser([this] { return registra(); });
}

void TFormInser::duplica()
{
    DuplicaInser();
    impostaTesti();
    aggiornaGriglie();
}

void TFormInser::scegliDaTabella()
{
    // A negative row means nothing was chosen, and the grid is left as it was.
    const int riga = ScegliDaTabellaInser();
    if (riga < 0)
        return;
    aggiornaGriglie();
    // Back to the grid, on the next field.
    m_StringGridk2->setFocus();
    m_StringGridk2->setCurrentCell(riga, 2);
}

void TFormInser::apriNote()
{
    StatoInser& s = statoInser();
    RecArchivio* arc = s.ArchivioInser;
    if (!arc || !s.ElementoInser)
        return;
    QString riassunto;
    const bool salvato = ApriNote(DescrizioneNoteInser(), ValoreCampoNumInser(arc->DAT.NcNote),
                                  QString(), false, 0, s.ElementoInser->CodiceInt, arc, &riassunto);
    // The notes summary goes into the notes field only when the notes were saved, the archive has
    // a notes field and the element is being modified; otherwise only the help panel is refreshed.
    if (salvato && arc->DAT.NcNote > 0 && s.ModificaOk) {
        ImpostaCampoNumInser(riassunto, arc->DAT.NcNote);
        aggiornaGriglie();
    } else {
        aggiornaPannelloHelp();
    }
}

// Ignoring the event keeps the dialog open.
void TFormInser::closeEvent(QCloseEvent* event)
{
    if (!lasciaModifiche()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

bool TFormInser::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (evento->type() == QEvent::Resize && oggetto == m_StringGridk2->viewport())
        posizionaPulsanteTabella();
    // The percentage text is shown or hidden whenever the bar's width changes.
    if (evento->type() == QEvent::Resize && oggetto == m_Panel_BarPerc)
        m_Panel_BarPerc->setTextVisible(
            TestoNellaBarraInser(m_Panel_BarPerc->value(), m_Panel_BarPerc->width()));
    // A child is whole only once polished; the editor may be polished more than once.
    if (evento->type() == QEvent::ChildPolished) {
        // UniqueConnection keeps one connection per editor however often it is polished.
        if (auto* editor = qobject_cast<QLineEdit*>(static_cast<QChildEvent*>(evento)->child()))
            connect(editor, &QLineEdit::textEdited, this, &TFormInser::lunghezzaInModifica,
                    Qt::UniqueConnection);
    }
    return QDialog::eventFilter(oggetto, evento);
}

// QDialog would reject on Escape, which hides the dialog without a closeEvent; close() sends one,
// so pending changes are asked about.
void TFormInser::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cancel)) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace archive::ui
