/*
 * Runs the parameter dialog of the table print over a shared StatoStampaGriglia. Its pages and
 * controls are built from the ControlliStampaGriglia table, looked up by name into members, then
 * wired by collega. MostraValori copies m_stato.finestra into the controls, through the
 * LegamiStampaGriglia bindings plus the lists, memos and grids, and LeggiValori copies them back.
 * Most actions read first, change the state, then show it again; mostraGriglia and
 * mostraArrotondamenti redraw the two grids from the state. Preview, print and PDF store a request
 * in m_stato and accept with m_azione set, while Chiudi and a change of the next print kind
 * reject.
 */
#include "report/ui/form_ant_st_grf.h"

#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/ui/casella_decimale.h"
#include "base/ui/colori.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "base/ui/griglia_modificabile.h"
#include "report/configurazioni.h"
#include "report/griglia.h"
#include "report/layout_stampa.h"
#include "report/pagine_stampa_griglia.h"
#include "report/scelta_file.h"
#include "report/tabella.h"
#include "report/ui/controlli_stampa_griglia.h"
#include "report/ui/controlli_ui.h"
#include "report/ui/form_tab_ord.h"
#include "report/ui/stampa_tabella.h"
#include "shell/arrotondamento.h"
#include "shell/note.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_arro_sc.h"
#include "shell/ui/gruppo_radio.h"
#include "shell/ui/legame_controlli.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <map>

using namespace Qt::StringLiterals;

namespace report::ui {

namespace {

// Names set in costruisciPagine and looked up by prendi and clic all pass through this conversion.
QString testoDi(std::u16string_view t)
{
    return TestoControlloStampa(t);
}

}  // namespace

TFormAntStGrf::TFormAntStGrf(StatoStampaGriglia& stato, QWidget* parent)
    : QDialog(parent), m_stato(stato)
{
    setObjectName(u"FormAntStGrf"_s);
    setWindowTitle(u"Parametri di Stampa"_s);

    auto* layout = new QVBoxLayout(this);
    m_pageControl1 = new QTabWidget(this);
    m_pageControl1->setObjectName(u"PageControl1"_s);
    layout->addWidget(m_pageControl1, 1);
    // The pages are built before collega, which finds the built controls by name to connect them.
    costruisciPagine();

    auto* pannello = new shell::ui::PannelloPulsanti(this);
    // Buttons go into the panel's row in call order, so Chiudi sits after the stretch at the far
    // end.
    auto pulsante = [&](const QString& nome, const QString& testo, const QString& suggerimento) {
        QPushButton* b = base::ui::makeButton(pannello, nome, testo);
        b->setToolTip(suggerimento);
        pannello->righe()->addWidget(b);
        return b;
    };
    m_bitBtn1Ant = pulsante(u"BitBtn1_Ant"_s, u"Anteprima"_s, QString());
    m_buttonCarica = pulsante(u"Button_Carica"_s, u"Carica"_s,
                              u"Carica una configurazione precedentemente memorizzata"_s);
    m_buttonSalva =
        pulsante(u"Button_Salva"_s, u"Memorizza"_s,
                 u"Memorizza la configurazione dei parametri utilizzati nella finestra"_s);
    m_bitBtn2 = pulsante(u"BitBtn2"_s, u"Stampa"_s, QString());
    m_bitBtnPdf = pulsante(u"BitBtn_Pdf"_s, u"PDF ->"_s, u"Crea un documento PDF "_s);
    m_buttonApriPdf =
        pulsante(u"Button_ApriPdf"_s, u"Cartella"_s, u"Apre la cartella contenete i file PDF"_s);
    m_buttonEmail = pulsante(u"Button_Email"_s, u"Email"_s,
                             u"Apre il gestore di email e vi allega il documento"_s);
    m_buttonExp = pulsante(u"Button_exp"_s, u"Esporta"_s, u"Consente di esportare i dati"_s);
    pannello->righe()->addStretch();
    m_bitBtnChiudi = pulsante(u"BitBtn_Chiudi"_s, u"Chiudi"_s, QString());
    layout->addWidget(pannello);

    // The print, font and image choosers live in std::function members. stampa, carattere and
    // sfogliaLogo treat an empty member like a cancelled choice.
    dialogoStampa = [this](QPrinter& stampante) {
        QPrintDialog dialogo(&stampante, this);
        // PrintToFile is offered in the print dialog.
        dialogo.setOption(QAbstractPrintDialog::PrintToFile, true);
        return dialogo.exec() == QDialog::Accepted;
    };
    sceltaCarattere = [this](QFont& font, quint32& colore) {
        return SceltaCarattereColore(font, colore, this);
    };
    sceltaImmagine = [](const QString& cartella) {
        const bool scelto = ScegliFileApri(u"File Immagine da inserire"_s, QString(), cartella,
                                           QString(), QString::fromUtf16(FiltroLogo));
        // The chosen path comes from the shared file-choice state. A cancel gives an empty string,
        // which sfogliaLogo ignores.
        return scelto ? statoSceltaFile().FileScelto : QString();
    };
    collega();
    new shell::ui::ContrattoFinestra(this, u"FormAntStGrf"_s,
                                     shell::ui::ContrattoFinestra::Tipo::Ridimensionabile);
}

// A page is a plain widget added as a new tab, and addTab reparents it. Every other kind is made
// by CreaControlloStampa under genitore, which is null for entries with no container.
QWidget* TFormAntStGrf::crea(const ControlloStampa& c, QWidget* genitore)
{
    if (c.tipo != TipoControlloStampa::Pagina)
        return CreaControlloStampa(c, genitore);
    auto* w = new QWidget;
    m_pageControl1->addTab(w, testoDi(c.testo));
    return w;
}

// Recurses over member/name pairs two arguments at a time. Example: prendi(a, u"A", b, u"B") finds
// A and then calls prendi(b, u"B"). Q_ASSERT stops debug builds on a name the table did not
// create.
template <class T, class... Altri>
void TFormAntStGrf::prendi(T*& membro, std::u16string_view nome, Altri&&... altri)
{
    membro = findChild<T*>(testoDi(nome));
    Q_ASSERT(membro);
    if constexpr (sizeof...(altri) > 0)
        prendi(std::forward<Altri>(altri)...);
}

// Every control in the cell of its container's grid; a list gets its two buttons under it.
void TFormAntStGrf::costruisciPagine()
{
    std::map<QString, QGridLayout*> griglie;
    for (const ControlloStampa& c : ControlliStampaGriglia()) {
        // Containers are looked up with std::map::at, which throws std::out_of_range for an
        // unknown name. The table must therefore list each container before the controls placed in
        // it.
        QGridLayout* in = c.contenitore.empty() ? nullptr : griglie.at(testoDi(c.contenitore));
        QWidget* w = crea(c, in ? in->parentWidget() : nullptr);
        w->setObjectName(testoDi(c.nome));
        if (!c.suggerimento.empty())
            w->setToolTip(testoDi(c.suggerimento));
        if (in)
            in->addWidget(w, c.riga, c.colonna, c.righe, c.colonne);
        if (c.nascosto)
            w->hide();
        // Pages, frames and panels get their own grid, recorded by name for later entries. pesi
        // gives the column stretches in order, and allungata, when it is 0 or more, names the one
        // row that stretches.
        if (c.tipo == TipoControlloStampa::Pagina || c.tipo == TipoControlloStampa::Riquadro ||
            c.tipo == TipoControlloStampa::Pannello) {
            auto* g = new QGridLayout(w);
            if (c.tipo == TipoControlloStampa::Pannello)
                g->setContentsMargins(0, 0, 0, 0);
            for (std::size_t k = 0; k < c.pesi.size(); ++k)
                g->setColumnStretch(int(k), c.pesi[k]);
            if (c.allungata >= 0)
                g->setRowStretch(c.allungata, 1);
            griglie[testoDi(c.nome)] = g;
        }
        if (c.tipo != TipoControlloStampa::Lista)
            continue;
        auto* lista = static_cast<QListWidget*>(w);
        const QString nome = lista->objectName();
        // Example: a list at row 3, column 0 gets Seleziona tutti at (4,0) and Deseleziona tutti
        // at (4,1), named after the list with _Tutti and _Nessuno. Each click also redoes the tick
        // count.
        for (const bool spunta : {true, false}) {
            QPushButton* b = base::ui::makeButton(
                w->parentWidget(), nome + (spunta ? u"_Tutti"_s : u"_Nessuno"_s),
                spunta ? u"Seleziona tutti"_s : u"Deseleziona tutti"_s);
            in->addWidget(b, c.riga + 1, c.colonna + (spunta ? 0 : 1));
            connect(b, &QPushButton::clicked, this, [this, lista, spunta] {
                SpuntaTuttaLista(lista, spunta);
                AggiornaConteggio();
            });
        }
    }
    prendi(m_spinEdit1, u"SpinEdit1", m_spinEdit2, u"SpinEdit2", m_spinEdit3, u"SpinEdit3");
    prendi(m_spinEdit4, u"SpinEdit4", m_spinEdit5, u"SpinEdit5", m_spinEdit6, u"SpinEdit6");
    prendi(m_spinEdit8, u"SpinEdit8", m_panel6, u"Panel6", m_comboBox2, u"ComboBox2");
    prendi(m_radioGroup3, u"RadioGroup3", m_trackBar1, u"TrackBar1");
    prendi(m_checkBoxAntAuto, u"CheckBox_AntAuto", m_checkBoxMailAuto, u"CheckBox_MailAuto");
    prendi(m_groupBoxCampi, u"GroupBox_Campi", m_checkListBox1, u"CheckListBox1");
    prendi(m_checkBoxCampi, u"CheckBox_Campi", m_radioGroupTpSt, u"RadioGroup_TpSt");
    prendi(m_button4Def, u"Button4_Def", m_button4DelDef, u"Button4_DelDef");
    prendi(m_stringGridVis, u"StringGridVis", m_checkBoxRinumera, u"CheckBox_Rinumera");
    prendi(m_checkBoxTg, u"CheckBox_Tg", m_spinEditMaxCar, u"SpinEdit_MaxCar");
    prendi(m_checkBox7, u"CheckBox7", m_checkBoxTc, u"CheckBox_tc", m_checkBox6, u"CheckBox6");
    prendi(m_checkBoxOrdCol, u"CheckBox_OrdCol", m_checkBoxMnc, u"CheckBox_mnc");
    prendi(m_checkBox11, u"CheckBox11", m_checkBoxPag, u"CheckBox_Pag", m_edit1, u"Edit1");
    prendi(m_checkBox10, u"CheckBox10", m_checkBoxIm2, u"CheckBoxIm2", m_editIm2, u"EditIm2");
    prendi(m_logo, u"Panel_Logo", m_logoX1, u"Edit_X1", m_logoX2, u"Edit_X2");
    prendi(m_logoY1, u"Edit_Y1", m_logoY2, u"Edit_Y2", m_checkBoxCtrX2, u"CheckBox_CtrX2");
    prendi(m_checkBoxCtrY2, u"CheckBox_CtrY2", m_memoIniz1, u"MemoIniz1");
    prendi(m_memoIniz2, u"MemoIniz2", m_checkBox8, u"CheckBox8", m_checkBox2, u"CheckBox2");
    prendi(m_buttonInsInt, u"Button_InsInt", m_checkBox3, u"CheckBox3");
    prendi(m_checkBox4, u"CheckBox4", m_buttonCarInt, u"Button_CarInt");
    prendi(m_memoFine1, u"MemoFine1", m_memoFine2, u"MemoFine2", m_checkBox9, u"CheckBox9");
    prendi(m_checkBox1, u"CheckBox1", m_checkBox5, u"CheckBox5");
    prendi(m_checkBoxElimina, u"CheckBox_Elimina", m_buttonCarNote, u"Button_CarNote");
    prendi(m_checkBoxStTot, u"CheckBox_StTot", m_editTot, u"Edit_Tot");
    prendi(m_spinEditColTot, u"SpinEdit_ColTot", m_checkListBoxTot, u"CheckListBox_Tot");
    prendi(m_stringGridArrTot, u"StringGrid_ArrTot", m_checkListBoxGrs, u"CheckListBox_Grs");
    prendi(m_checkListBoxRed, u"CheckListBox_Red", m_checkListBoxBlu, u"CheckListBox_Blu");
    prendi(m_labelNsel, u"Label_Nsel");
    // The options that show only while their text prints keep their room when hidden, so
    // ticking "Stampare" moves no control from under the mouse.
    for (QWidget* w : {static_cast<QWidget*>(m_checkBox3), static_cast<QWidget*>(m_checkBox4),
                       static_cast<QWidget*>(m_buttonCarInt), static_cast<QWidget*>(m_checkBox5),
                       static_cast<QWidget*>(m_buttonCarNote)}) {
        QSizePolicy politica = w->sizePolicy();
        politica.setRetainSizeWhenHidden(true);
        w->setSizePolicy(politica);
    }

    // The frame's mouse presses are filtered for the invert-all click in eventFilter.
    m_groupBoxCampi->installEventFilter(this);
    // Sections can be dragged; colonnaSpostata undoes each drag on the header and moves the data
    // instead.
    m_stringGridVis->horizontalHeader()->setSectionsMovable(true);
    m_stringGridVis->horizontalHeader()->setMinimumSectionSize(12);
    // Rows are as tall as the font's line height plus 6 pixels.
    m_stringGridVis->verticalHeader()->setDefaultSectionSize(
        m_stringGridVis->fontMetrics().height() + 6);
    // Three columns. LeggiValori and codiceDigitato read the rounding code from column 2.
    m_stringGridArrTot->setColumnCount(3);
    m_stringGridArrTot->horizontalHeader()->hide();
    // A code can be typed into its cell; a double click opens the chooser.
    m_stringGridArrTot->setEditTriggers(QAbstractItemView::EditKeyPressed |
                                        QAbstractItemView::AnyKeyPressed);
    m_stringGridArrTot->horizontalHeader()->setStretchLastSection(true);
}

void TFormAntStGrf::collega()
{
    // slot wraps a member function so each click runs it inside base::ui::entryPoint. clic finds a
    // button by name at connection time.
    auto slot = [this](void (TFormAntStGrf::*f)()) {
        return [this, f] { base::ui::entryPoint([&] { (this->*f)(); }); };
    };
    const auto clic = [&](std::u16string_view nome, auto azione) {
        connect(findChild<QPushButton*>(testoDi(nome)), &QPushButton::clicked, this, azione);
    };
    // Anteprima goes straight to richiedi, which reads and checks the values itself.
    connect(m_bitBtn1Ant, &QPushButton::clicked, this, [this] { richiedi(true, false); });
    connect(m_bitBtn2, &QPushButton::clicked, this, slot(&TFormAntStGrf::stampa));
    connect(m_bitBtnPdf, &QPushButton::clicked, this, slot(&TFormAntStGrf::pdf));
    connect(m_buttonEmail, &QPushButton::clicked, this, slot(&TFormAntStGrf::email));
    connect(m_buttonExp, &QPushButton::clicked, this, slot(&TFormAntStGrf::esporta));
    connect(m_buttonCarica, &QPushButton::clicked, this,
            slot(&TFormAntStGrf::caricaConfigurazione));
    connect(m_buttonSalva, &QPushButton::clicked, this, slot(&TFormAntStGrf::salvaConfigurazione));
    connect(m_buttonApriPdf, &QPushButton::clicked, this,
            [] { base::ui::entryPoint([] { EsploraCartella(base::CartellaScambioEspansa()); }); });
    // Chiudi rejects, leaving m_azione false as exec set it.
    connect(m_bitBtnChiudi, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_button4Def, &QPushButton::clicked, this, slot(&TFormAntStGrf::salvaDefault));
    connect(m_button4DelDef, &QPushButton::clicked, this, slot(&TFormAntStGrf::cancellaDefault));
    connect(m_panel6, &QPushButton::clicked, this, slot(&TFormAntStGrf::sceltaColoreLinee));
    // A pick in the kind group goes to prossimaStampaCambiata, which may close the dialog.
    connect(m_radioGroupTpSt, &shell::ui::GruppoRadio::indiceCambiato, this,
            &TFormAntStGrf::prossimaStampaCambiata);
    // Ticking a column recounts the ticks, reads every value into the state and redraws the work
    // grid from it.
    connect(m_checkListBox1, &QListWidget::itemChanged, this, [this] {
        AggiornaConteggio();
        LeggiValori();
        mostraGriglia();
    });
    for (QCheckBox* c : {m_checkBox2, m_checkBox1, m_checkBox11, m_checkBoxPag, m_checkBoxIm2})
        connect(c, &QCheckBox::toggled, this, &TFormAntStGrf::AggiornaVisibilita);

    connect(m_stringGridVis->horizontalHeader(), &QHeaderView::sectionMoved, this,
            &TFormAntStGrf::colonnaSpostata);
    clic(u"Button_Ordina", slot(&TFormAntStGrf::ordina));
    clic(u"Button_CarTab", [this] { carattere(0); });
    clic(u"Button_CancRiga", slot(&TFormAntStGrf::cancellaRiga));
    clic(u"Button_InsRiga", slot(&TFormAntStGrf::inserisciRiga));
    clic(u"Button_Tag", slot(&TFormAntStGrf::aggiungiTag));
    connect(m_checkBoxMnc, &QCheckBox::toggled, this, &TFormAntStGrf::aggiornaParteFissa);

    clic(u"JvXPButton8", [this] { m_edit1->setText(m_stato.impostazioni.titoloDefault); });
    clic(u"JvXPButton9", slot(&TFormAntStGrf::sceltaTitolo));
    clic(u"Button_Sfoglia", slot(&TFormAntStGrf::sfogliaLogo));
    clic(u"Button_LogoDef", slot(&TFormAntStGrf::logoDefault));
    clic(u"Button_InsInt", slot(&TFormAntStGrf::inserisciIntestazione));
    clic(u"Button_CancInt", [this] { m_memoIniz1->clear(); });
    clic(u"Button_CancDatiInt", [this] { m_memoIniz2->clear(); });
    clic(u"Button_CarInt", [this] { carattere(1); });
    clic(u"Button_CancNote", [this] { m_memoFine1->clear(); });
    clic(u"Button_CancDatiNote", [this] { m_memoFine2->clear(); });
    clic(u"Button_CarNote", [this] { carattere(2); });

    connect(m_stringGridArrTot, &QTableWidget::cellDoubleClicked, this,
            [this](int riga, int) { sceltaArrotondamento(riga); });
    // A code typed is taken once its editor is closed.
    if (auto* g = dynamic_cast<base::ui::GrigliaModificabile*>(m_stringGridArrTot))
        g->regole = [this](const base::ui::CellaLasciata& c) {
            return !c.cambiata || codiceDigitato(c.cella.row(), c.cella.column());
        };
    // Changing the totals columns rereads the state and rebuilds the rounding rows from it.
    connect(m_checkListBoxTot, &QListWidget::itemChanged, this, [this] {
        LeggiValori();
        mostraArrotondamenti();
    });
}

void TFormAntStGrf::MostraValori()
{
    // m_caricando stays true while filling, so aggiornaParteFissa and prossimaStampaCambiata
    // ignore the signals the filling fires.
    m_caricando = true;
    const FinestraStampaGriglia& w = m_stato.finestra;
    for (const LegameStampaGriglia& l : LegamiStampaGriglia())
        shell::ui::MostraValore(controllo(l.controllo), l.valore, &w);
    impostaColorePannello(w.valori.coloreLinee);
    // Index 1 maps to 1 and any other stored value to 0. Example: an orientation of 2 shows as
    // index 0; prossimaStampa is handled the same way.
    m_radioGroup3->setIndice(w.valori.orientamento == 1 ? 1 : 0);
    RiempiListaSpunte(m_checkListBox1, w.vociColonne, w.colonneStampate);
    // m_prossimaMostrata remembers the kind shown, so only a pick of the other kind closes the
    // dialog.
    m_prossimaMostrata = w.prossimaStampa == 1 ? 1 : 0;
    m_radioGroupTpSt->setIndice(m_prossimaMostrata);
    MostraMemo(m_memoIniz1, w.intestazione, w.carattereIntestazione);
    MostraMemo(m_memoIniz2, w.datiIntestazione, w.carattereIntestazione);
    MostraMemo(m_memoFine1, w.note, w.carattereNote);
    MostraMemo(m_memoFine2, w.datiNote, w.carattereNote);
    RiempiListaSpunte(m_checkListBoxTot, w.vociColonne, w.colonneTotali);
    RiempiListaSpunte(m_checkListBoxGrs, w.vociColonne, w.colonneGrassetto);
    RiempiListaSpunte(m_checkListBoxRed, w.vociColonne, w.colonneRosso);
    RiempiListaSpunte(m_checkListBoxBlu, w.vociColonne, w.colonneBlu);

    // Without e-mail both the Email button and its automatic option are disabled.
    const bool email = EmailDisponibile();
    m_buttonEmail->setEnabled(email);
    m_checkBoxMailAuto->setEnabled(email);

    // The fixed part is set before mostraGriglia, which makes the fixed rows and columns
    // read-only.
    ImpostaParteFissa(m_stato.finestra.grigliaLavoro, w.modificaPrimaRigaColonna);
    mostraGriglia();
    mostraArrotondamenti();
    AggiornaVisibilita();
    AggiornaConteggio();
    m_caricando = false;
}

void TFormAntStGrf::LeggiValori()
{
    // A cell still being typed in counts as typed: saves, prints and closing all read here.
    (void)base::ui::confermaCelleAperte(this);
    FinestraStampaGriglia& w = m_stato.finestra;
    for (const LegameStampaGriglia& l : LegamiStampaGriglia())
        shell::ui::LeggiValore(controllo(l.controllo), l.valore, &w);
    w.valori.coloreLinee = m_coloreLinee;
    double interlinea = 0;
    // Interlinea is taken only when its text parses and is above 0. "0" or an unreadable text
    // keeps the previous value.
    if (base::TestoInNumeroSoloCifre(w.interlineaTesto, interlinea, 12) && interlinea > 0)
        w.valori.interlinea = interlinea;
    w.valori.orientamento = m_radioGroup3->indice() == 1 ? 1 : 0;
    w.colonneStampate = SpunteInTesto(m_checkListBox1);
    w.prossimaStampa = m_radioGroupTpSt->indice() == 1 ? 1 : 0;
    leggiGriglia();
    w.intestazione = RigheMemo(m_memoIniz1);
    w.datiIntestazione = RigheMemo(m_memoIniz2);
    w.note = RigheMemo(m_memoFine1);
    w.datiNote = RigheMemo(m_memoFine2);
    w.colonneTotali = SpunteInTesto(m_checkListBoxTot);
    // Rebuilt with one code per row of the rounding grid, a missing item counting as 0, so
    // sceltaArrotondamento and codiceDigitato can index it by grid row.
    w.arrotondamenti.clear();
    for (int r = 0; r < m_stringGridArrTot->rowCount(); ++r) {
        const QTableWidgetItem* i = m_stringGridArrTot->item(r, 2);
        w.arrotondamenti.push_back(i ? base::TestoInIntero(i->text()) : 0);
    }
    w.colonneGrassetto = SpunteInTesto(m_checkListBoxGrs);
    w.colonneRosso = SpunteInTesto(m_checkListBoxRed);
    w.colonneBlu = SpunteInTesto(m_checkListBoxBlu);
}

QWidget* TFormAntStGrf::controllo(std::u16string_view nome) const
{
    // Names here come from the binding table and are converted directly, not through testoDi.
    auto* w = findChild<QWidget*>(QString::fromUtf16(nome.data(), qsizetype(nome.size())));
    Q_ASSERT(w);
    return w;
}

int TFormAntStGrf::exec()
{
    // Each exec starts with no action; only richiedi sets m_azione before accepting.
    m_azione = false;
    return QDialog::exec();
}

void TFormAntStGrf::MostraParametri()
{
    m_pageControl1->setCurrentIndex(0);
    // Typing starts on the page's first field. The dialog has no default button: Enter in a
    // field starts nothing.
    m_spinEdit2->setFocus();
}

void TFormAntStGrf::AggiornaConteggio()
{
    const int n = ContaSpunte(m_checkListBox1);
    // With no column ticked the label is left empty rather than showing 0.
    m_labelNsel->setText(n > 0 ? QString::number(n) : QString());
}

void TFormAntStGrf::AggiornaVisibilita()
{
    const bool intestazione = m_checkBox2->isChecked();
    m_checkBox3->setVisible(intestazione);
    m_checkBox4->setVisible(intestazione);
    m_buttonCarInt->setVisible(intestazione);
    const bool note = m_checkBox1->isChecked();
    m_checkBox5->setVisible(note);
    m_buttonCarNote->setVisible(note);
    // CheckBox7 shows only while CheckBox11 is unticked, and the logo panel only while CheckBoxIm2
    // is ticked.
    m_checkBox7->setVisible(!m_checkBox11->isChecked());
    m_logo->setVisible(m_checkBoxIm2->isChecked());
}

void TFormAntStGrf::AdattaColonne()
{
    // Qt measures the texts itself; the grid routines' fitting counts a heading row this
    // grid does not have.
    m_stringGridVis->resizeColumnsToContents();
    // The fitted font is remembered so that showEvent can tell whether scaling changed it since.
    m_fontAdattato = m_stringGridVis->font();
    m_stringGridArrTot->resizeColumnsToContents();
}

void TFormAntStGrf::showEvent(QShowEvent* evento)
{
    // The window's scaling enlarges the fonts when it is first shown: the columns were fitted
    // to the smaller texts and would cut their headings. Later showings keep the user's widths.
    if (!m_comparsa && m_stringGridVis->font() != m_fontAdattato)
        AdattaColonne();
    m_comparsa = true;
    QDialog::showEvent(evento);
}

void TFormAntStGrf::resizeEvent(QResizeEvent* evento)
{
    QDialog::resizeEvent(evento);
    // The rounding grid is refitted on every resize, after the base class has handled the event.
    m_stringGridArrTot->resizeColumnsToContents();
}

bool TFormAntStGrf::eventFilter(QObject* oggetto, QEvent* evento)
{
    // A click on the frame of "Dati da stampare" turns every item to the opposite of the
    // first one.
    if (oggetto == m_groupBoxCampi && evento->type() == QEvent::MouseButtonPress &&
        m_checkListBox1->count() > 0) {
        // If the first item is ticked, every item is unticked; otherwise every item is ticked. The
        // press is consumed, and with an empty list the event passes on unchanged.
        const bool spunta = m_checkListBox1->item(0)->checkState() != Qt::Checked;
        SpuntaTuttaLista(m_checkListBox1, spunta);
        AggiornaConteggio();
        return true;
    }
    return QDialog::eventFilter(oggetto, evento);
}

bool TFormAntStGrf::prendiValori()
{
    // Both checks must pass before anything is read. A refused cell or number box leaves the state
    // as it was, and the caller stops.
    if (!base::ui::confermaCelleAperte(this) || !base::ui::prendiCaselleNumeri(this))
        return false;
    LeggiValori();
    return true;
}

void TFormAntStGrf::richiedi(bool anteprima, bool stampa)
{
    if (!prendiValori())
        return;
    // m_stato.richiesta carries the preview and print flags to the caller: Anteprima gives
    // {true,false}, Stampa {false,true} and PDF {false,false}.
    m_stato.richiesta = {anteprima, stampa};
    m_azione = true;
    accept();
}

void TFormAntStGrf::stampa()
{
    // A value refused is mended before the printer is chosen.
    if (!prendiValori())
        return;
    // An empty dialogoStampa or a cancelled dialog stops here. The chosen printer stays in
    // m_stampante for later prints.
    if (!dialogoStampa || !dialogoStampa(m_stampante))
        return;
    if (!m_stampante.isValid()) {
        base::ErroreTr(u"Durante la stampa"_s);
        return;
    }
    richiedi(false, true);
}

void TFormAntStGrf::pdf()
{
    // The export right is checked before richiedi reads the values.
    if (!AccessoEsporta())
        return;
    richiedi(false, false);
}

// The e-mail and the export check the export right themselves (module 26), so it is
// asked once.
void TFormAntStGrf::email()
{
    if (!EmailDisponibile() || !prendiValori())
        return;
    // Afterwards the controls are refilled from m_stato.finestra.
    InviaTabellaEmail(this);
    MostraValori();
}

void TFormAntStGrf::esporta()
{
    if (!prendiValori())
        return;
    EsportaTabella(this);
    MostraValori();
}

void TFormAntStGrf::caricaConfigurazione()
{
    const QString file =
        ScegliConfigurazione(windowTitle(), QString(), base::CartellaDatiUtente(), u"~16"_s,
                             QString(), QString(), QString(), false, false, true);
    if (file.isEmpty())
        return;
    // Typed values are read first, so the kind recorded before loading is the one shown. If the
    // file changes it, the dialog closes as a pick of the other kind would.
    LeggiValori();
    const int prima = m_stato.finestra.prossimaStampa;
    if (!CaricaConfigurazioneStampa(file, m_stato.impostazioni, m_stato.finestra))
        return;
    const bool cambiata = m_stato.finestra.prossimaStampa != prima;
    // MostraValori fills under m_caricando, so setting the kind index does not itself trigger
    // prossimaStampaCambiata.
    MostraValori();
    if (cambiata)
        reject();
}

void TFormAntStGrf::salvaConfigurazione()
{
    const QString file =
        ScegliConfigurazione(windowTitle(), QString(), base::CartellaDatiUtente(), u"~16"_s,
                             QString(), QString(), QString(), true, false, true);
    // The file is chosen before the values are checked; a cancel or a refused value saves nothing.
    if (file.isEmpty() || !prendiValori())
        return;
    (void)SalvaConfigurazioneStampa(file, m_stato.finestra);
}

void TFormAntStGrf::salvaDefault()
{
    // Stores the current values as defaults in the call's parameter file.
    if (!prendiValori())
        return;
    (void)SaveDatiSt(m_stato.chiamata.fileParametri, m_stato.impostazioni, m_stato.finestra);
}

void TFormAntStGrf::cancellaDefault()
{
    base::CancellaFile(m_stato.chiamata.fileParametri);
    base::MessaggioTr(u"File parametri cancellato"_s);
}

void TFormAntStGrf::sceltaColoreLinee()
{
    // The colour goes through int for ScegliColore and back to quint32.
    impostaColorePannello(quint32(ScegliColore(int(m_coloreLinee))));
}

void TFormAntStGrf::impostaColorePannello(quint32 c)
{
    m_coloreLinee = c;
    // LeggiValori reads the colour from m_coloreLinee; the panel's background only shows it.
    m_panel6->setStyleSheet(u"background-color: %1;"_s.arg(base::ui::coloreQt(c).name()));
}

void TFormAntStGrf::carattere(int quale)
{
    base::ui::entryPoint([&] {
        if (!prendiValori())
            return;
        // quale picks the font: 0 for the table, 1 for the heading and 2 for the notes, as the
        // buttons wired in collega pass it.
        CarattereStampa& c = CarattereDi(m_stato.finestra, quale);
        QFont font = FontDaCarattere(c);
        quint32 colore = c.colore;
        if (!sceltaCarattere || !sceltaCarattere(font, colore))
            return;
        c = CarattereDaFont(font, colore);
        const QFont prima = m_stringGridVis->font();
        // MostraValori applies the new font to the controls. For the table font, the grid's font
        // before and after is compared.
        MostraValori();
        // Columns fitted to the old font would cut the texts of a bigger one.
        if (quale == 0 && m_stringGridVis->font() != prima)
            AdattaColonne();
    });
}

void TFormAntStGrf::inserisciIntestazione()
{
    // Inserting the heading also ticks its print and disables this button.
    m_checkBox2->setChecked(true);
    m_buttonInsInt->setEnabled(false);
    const QStringList righe = RigheMemo(m_memoIniz1);
    // The memo is rewritten only when IntestazioneConStudio returns lines that differ from the
    // current ones.
    const QStringList nuove = IntestazioneConStudio(righe, shell::statoNote().IntestazioneStudio);
    if (nuove != righe)
        m_memoIniz1->setPlainText(nuove.join(u'\n'));
}

void TFormAntStGrf::sfogliaLogo()
{
    const QString cartella = CartellaSceltaLogo(m_editIm2->text());
    const QString scelto = sceltaImmagine ? sceltaImmagine(cartella) : QString();
    if (!scelto.isEmpty())
        m_editIm2->setText(base::AggiungiEstensione(scelto, u"bmp"_s));
}

void TFormAntStGrf::logoDefault()
{
    // Values are read first so the default logo is worked out from what is typed, then the
    // controls are refilled.
    LeggiValori();
    LogoPredefinito(m_stato.finestra, m_stato.larghezzaStampabile);
    MostraValori();
}

void TFormAntStGrf::sceltaTitolo()
{
    m_edit1->setText(ScegliDaTabella(u"dei titoli"_s, u"Titolo"_s, u"Titoli_St.tab"_s,
                                     m_edit1->text(), false, true, true, -1));
}

int TFormAntStGrf::rigaCorrente() const
{
    // Returns -1 when no row is current.
    return m_stringGridVis->currentRow();
}

void TFormAntStGrf::inserisciRiga()
{
    // Values are read first so cells typed in the grid are kept. The returned row is then
    // selected, with the column clamped to 0 when none is current.
    LeggiValori();
    const int riga = InserisciRigaLavoro(m_stato.finestra, m_stato.chiamata, rigaCorrente());
    const int colonna = std::max(0, m_stringGridVis->currentColumn());
    mostraGriglia();
    m_stringGridVis->setCurrentCell(riga, colonna);
}

void TFormAntStGrf::cancellaRiga()
{
    LeggiValori();
    const int riga = CancellaRigaLavoro(m_stato.finestra, m_stato.chiamata, rigaCorrente());
    const int colonna = std::max(0, m_stringGridVis->currentColumn());
    mostraGriglia();
    // Deleting the last row can leave riga past the end (row 5 of 5 remaining rows); no cell is
    // selected then.
    if (riga < m_stringGridVis->rowCount())
        m_stringGridVis->setCurrentCell(riga, colonna);
}

void TFormAntStGrf::aggiungiTag()
{
    const int riga = rigaCorrente();
    const int colonna = m_stringGridVis->currentColumn();
    // Rows 0 and 1 take no tag, and neither does a grid with no current column.
    if (riga < 2 || colonna < 0)
        return;
    QTableWidgetItem* item = m_stringGridVis->item(riga, colonna);
    const QString cella = item ? item->text() : QString();
    const QString tag = ScegliValoreTabella(u"Tag personalizza stampa"_s, QString(),
                                            u"Tab_Tag_St"_s, cella, false, true, true, -1);
    const QString nuova = AggiungiTag(cella, tag);
    // An unchanged text, such as after a cancelled choice, leaves the cell alone and creates no
    // item.
    if (nuova == cella)
        return;
    if (!item) {
        item = new QTableWidgetItem;
        m_stringGridVis->setItem(riga, colonna, item);
    }
    item->setText(nuova);
    m_stringGridVis->setCurrentCell(riga, colonna);
}

void TFormAntStGrf::ordina()
{
    LeggiValori();
    GrigliaTesti& g = m_stato.finestra.grigliaLavoro;
    const int colonna = std::max(0, m_stringGridVis->currentColumn());
    // The sort covers rows 2 to ultima in the current column. Example: with data to row 12 and
    // totals at row 10, only rows 2 to 9 are sorted.
    int ultima = report::UltimaRigaSg(g, 1, -1);
    // The totals row the last print left stays below the data, out of the sort.
    if (const int totali = RigaTotaliLavoro(m_stato.finestra, m_stato.chiamata); totali >= 2)
        ultima = std::min(ultima, totali - 1);
    const QString titolo = windowTitle();
    OrdinaDatiSg(g, u"Ordina "_s + titolo, titolo, colonna, 0, 2, ultima, 2, 2, 2, false);
    mostraGriglia();
}

void TFormAntStGrf::aggiornaParteFissa()
{
    // While the controls are being filled the grid shows the data's own fixed parts.
    if (m_caricando)
        return;
    // Typed cells are read into the state before the fixed part changes and the grid is redrawn.
    leggiGriglia();
    ImpostaParteFissa(m_stato.finestra.grigliaLavoro, m_checkBoxMnc->isChecked());
    mostraGriglia();
}

void TFormAntStGrf::colonnaSpostata(int /*logica*/, int da, int a)
{
    base::ui::entryPoint([&] {
        QHeaderView* testata = m_stringGridVis->horizontalHeader();
        {
            // The grid keeps its visual order equal to its columns: the data move instead.
            const QSignalBlocker blocco(testata);
            // Example: dragging column 1 to position 3 is put back at once with the header's
            // signals blocked, so this slot is not re-entered.
            testata->moveSection(a, da);
        }
        LeggiValori();
        // The state's data then move from da to a, and the grid is redrawn from them.
        SpostaColonnaLavoro(m_stato.finestra, da, a);
        mostraGriglia();
        // Each column takes its width along.
        const std::vector<int>& larghezze = m_stato.finestra.larghezzeColonne;
        for (int c = 0; c < std::min(int(larghezze.size()), m_stringGridVis->columnCount()); ++c)
            m_stringGridVis->setColumnWidth(c, larghezze[std::size_t(c)]);
    });
}

void TFormAntStGrf::sceltaArrotondamento(int riga)
{
    base::ui::entryPoint([&] {
        // A double-click outside the rows of the rounding grid is ignored.
        if (riga < 0 || riga >= m_stringGridArrTot->rowCount())
            return;
        LeggiValori();
        std::vector<int>& codici = m_stato.finestra.arrotondamenti;
        const int codice = shell::ui::ScegliArrotondamento(
            u"Colonna N."_s + QString::number(riga + 1), codici[std::size_t(riga)]);
        codici[std::size_t(riga)] = codice;
        mostraArrotondamenti();
        m_stringGridArrTot->resizeColumnsToContents();
    });
}

bool TFormAntStGrf::codiceDigitato(int riga, int colonna)
{
    bool preso = true;
    base::ui::entryPoint([&] {
        std::vector<int>& codici = m_stato.finestra.arrotondamenti;
        // Cells outside column 2, or rows beyond the codes, are not checked and count as taken.
        if (colonna != 2 || riga < 0 || std::size_t(riga) >= codici.size())
            return;
        // A text that is no code the chooser offers is said and the cell shows its code
        // again; an empty cell is no rounding.
        const QString testo = m_stringGridArrTot->item(riga, colonna)->text().trimmed();
        // A sign and digits only: "5,0", "1.000" or "1 2" are no code either.
        static const QRegularExpression forma(u"^[+-]?[0-9]{1,9}$"_s);
        // At most 9 digits keeps toInt within int, since 999999999 is below 2147483647. Example:
        // "-3" gives -3, taken only if CodiceArrotondamentoOfferto accepts it; an empty cell gives
        // 0 and is checked the same way.
        const bool numero = testo.isEmpty() || forma.match(testo).hasMatch();
        const int codice = numero && !testo.isEmpty() ? testo.toInt() : 0;
        preso = numero && shell::CodiceArrotondamentoOfferto(codice);
        if (preso)
            codici[std::size_t(riga)] = codice;
        // The grid is redrawn either way, so a refused text is replaced by the stored code before
        // the error shows.
        mostraArrotondamenti();
        m_stringGridArrTot->resizeColumnsToContents();
        if (!preso)
            base::MostraErrore(u"Numero \""_s + testo + u"\" errato"_s);
    });
    return preso;
}

void TFormAntStGrf::mostraGriglia()
{
    const FinestraStampaGriglia& w = m_stato.finestra;
    const GrigliaTesti& g = w.grigliaLavoro;
    const quint32 clienti = base::impostazioni().ColoreClienti;
    // Signals stay blocked while the cells are rebuilt, so no change handler sees a half-filled
    // grid.
    const QSignalBlocker blocco(m_stringGridVis);
    m_stringGridVis->setColumnCount(g.colCount());
    m_stringGridVis->setRowCount(g.rowCount());
    m_stringGridVis->setFont(FontDaCarattere(w.carattereTabella));
    // Empty header labels replace Qt's column numbers.
    m_stringGridVis->setHorizontalHeaderLabels(QStringList(g.colCount(), QString()));
    for (int r = 0; r < g.rowCount(); ++r) {
        for (int c = 0; c < g.colCount(); ++c) {
            QTableWidgetItem* item = CellaTabella(m_stringGridVis, r, c, true);
            // The text grid is indexed column first, as cell(c, r).
            item->setText(g.cell(c, r));
            // Cells in the first fixedRows rows or fixedCols columns cannot be edited.
            const bool fissa = r < g.fixedRows() || c < g.fixedCols();
            item->setFlags(fissa ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
                                 : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
            const AspettoCellaStampa a = AspettoCellaLavoro(w, m_stato.chiamata, c, r, clienti);
            AspettoCella(item, a.sfondo, a.testo, a.allineamento);
        }
    }
}

void TFormAntStGrf::leggiGriglia()
{
    GrigliaTesti& g = m_stato.finestra.grigliaLavoro;
    // Only the range both grids share is copied. The width of every shown column is also recorded,
    // for colonnaSpostata to restore.
    for (int r = 0; r < std::min(g.rowCount(), m_stringGridVis->rowCount()); ++r) {
        for (int c = 0; c < std::min(g.colCount(), m_stringGridVis->columnCount()); ++c) {
            const QTableWidgetItem* item = m_stringGridVis->item(r, c);
            g.setCell(c, r, item ? item->text() : QString());
        }
    }
    m_stato.finestra.larghezzeColonne.clear();
    for (int c = 0; c < m_stringGridVis->columnCount(); ++c)
        m_stato.finestra.larghezzeColonne.push_back(m_stringGridVis->columnWidth(c));
}

void TFormAntStGrf::mostraArrotondamenti()
{
    const FinestraStampaGriglia& w = m_stato.finestra;
    const quint32 clienti = base::impostazioni().ColoreClienti;
    // RigheArrotondamentiTotali gives one row per line, each with three texts; the code is in
    // column 2.
    const std::vector<std::array<QString, 3>> righe = RigheArrotondamentiTotali(w);
    const QSignalBlocker blocco(m_stringGridArrTot);
    m_stringGridArrTot->setRowCount(int(righe.size()));
    for (int r = 0; r < int(righe.size()); ++r) {
        for (int c = 0; c < 3; ++c) {
            // Items are kept: this also runs from the change signal of one of them.
            QTableWidgetItem* item = CellaTabella(m_stringGridArrTot, r, c, c == 2);
            item->setText(righe[std::size_t(r)][std::size_t(c)]);
            const AspettoCellaStampa a = AspettoCellaArrotondamento(w, c, r, clienti);
            AspettoCella(item, a.sfondo, a.testo, a.allineamento);
        }
    }
}

void TFormAntStGrf::prossimaStampaCambiata(int indice)
{
    // Any change of the next print kind ends the dialog without an action.
    if (m_caricando || indice == m_prossimaMostrata)
        return;
    // Index 1 stores 1 and any other index 0, then the dialog closes with no action requested.
    m_stato.finestra.prossimaStampa = indice == 1 ? 1 : 0;
    reject();
}

}  // namespace report::ui
