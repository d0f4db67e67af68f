// The values and commands of "Parametri di Stampa"; the controls are built in
// form_ant_st_grf.cpp.

#include "base/avvio.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ui/colori.h"
#include "base/ui/entry_point.h"
#include "report/configurazioni.h"
#include "report/griglia.h"
#include "report/tabella.h"
#include "report/ui/controlli_ui.h"
#include "report/ui/form_ant_st_grf.h"
#include "report/ui/form_tab_ord.h"
#include "report/ui/stampa_tabella.h"
#include "shell/arrotondamento.h"
#include "shell/note.h"
#include "shell/ui/form_arro_sc.h"
#include "shell/ui/gruppo_radio.h"
#include "shell/ui/legame_controlli.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace report::ui {

namespace {

// The check guards only pdf() here; email() and esporta() leave it to the routines they call.
bool accessoEsporta()
{
    return base::accessoConsentito(26, false, true);
}

// A zero or negative size keeps the default point size of the family's QFont. The style integer is
// split into its four flags. The colour of c is not applied, because QFont has no colour.
QFont fontDa(const CarattereStampa& c)
{
    QFont f(c.nome);
    if (c.dimensione > 0)
        f.setPointSize(c.dimensione);
    const base::FontStyle s = base::StileFontDaIntero(c.stile);
    f.setBold(s.bold);
    f.setItalic(s.italic);
    f.setUnderline(s.underline);
    f.setStrikeOut(s.strikeOut);
    return f;
}

// This is the inverse of fontDa. pointSize() is -1 for a font sized in pixels, so the size then
// falls back to 9. The colour comes from the caller because the font cannot carry it. Example:
// Arial 12 bold gives dimensione 12 and a style holding only bold.
CarattereStampa carattereDa(const QFont& f, quint32 colore)
{
    CarattereStampa c;
    c.nome = f.family();
    c.dimensione = f.pointSize() > 0 ? f.pointSize() : 9;
    c.stile = base::StileFontIntero({f.bold(), f.italic(), f.underline(), f.strikeOut()});
    c.colore = colore;
    return c;
}

// An empty memo gives an empty list, not the one empty string that split() would return. A
// trailing newline still gives a last empty line: "a\n" becomes {"a", ""}.
QStringList righeMemo(const QPlainTextEdit* memo)
{
    const QString testo = memo->toPlainText();
    return testo.isEmpty() ? QStringList() : testo.split(u'\n');
}

// The memo is shown in the print font's family, size and style, so the user edits in that look;
// the colour is left out.
void mostraMemo(QPlainTextEdit* memo, const QStringList& righe, const CarattereStampa& c)
{
    memo->setPlainText(righe.join(u'\n'));
    memo->setFont(fontDa(c));
}

// The list is cleared and rebuilt with one checkable item per entry of voci, in order. Item i is
// ticked when FlagSiInPosizione finds it in spunte. Signals are blocked so the rebuild fires no
// itemChanged handlers.
void spuntaLista(QListWidget* lista, const QStringList& voci, const QString& spunte)
{
    const QSignalBlocker blocco(lista);
    lista->clear();
    for (qsizetype i = 0; i < voci.size(); ++i) {
        auto* item = new QListWidgetItem(voci[i], lista);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(base::FlagSiInPosizione(spunte, int(i)) ? Qt::Checked : Qt::Unchecked);
    }
}

QColor colore(quint32 c)
{
    return base::ui::coloreQt(c);
}

// 1 gives right, 2 gives centre, and any other value, 0 included, gives left. Every case is
// vertically centred.
Qt::Alignment allineamento(int a)
{
    switch (a) {
        case 1:
            return Qt::AlignRight | Qt::AlignVCenter;
        case 2:
            return Qt::AlignCenter;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

}  // namespace

// m_caricando stays true for the whole fill, so aggiornaParteFissa and prossimaStampaCambiata
// ignore the changes made here. No early return comes before it is cleared at the end.
void TFormAntStGrf::MostraValori()
{
    m_caricando = true;
    const FinestraStampaGriglia& w = m_stato.finestra;
    // Each binding names a control by objectName and a value of w; the generic routine moves the
    // value into that control.
    for (const LegameStampaGriglia& l : LegamiStampaGriglia())
        shell::ui::MostraValore(controllo(l.controllo), l.valore, &w);
    // The colour goes through impostaColorePannello so that m_coloreLinee, which LeggiValori reads
    // back, matches the panel.
    impostaColorePannello(w.valori.coloreLinee);
    m_radioGroup3->setIndice(w.valori.orientamento == 1 ? 1 : 0);
    spuntaLista(m_checkListBox1, w.vociColonne, w.colonneStampate);
    // Remembering the index shown lets prossimaStampaCambiata tell a user's change from the value
    // set here.
    m_prossimaMostrata = w.prossimaStampa == 1 ? 1 : 0;
    m_radioGroupTpSt->setIndice(m_prossimaMostrata);
    mostraMemo(m_memoIniz1, w.intestazione, w.carattereIntestazione);
    mostraMemo(m_memoIniz2, w.datiIntestazione, w.carattereIntestazione);
    mostraMemo(m_memoFine1, w.note, w.carattereNote);
    mostraMemo(m_memoFine2, w.datiNote, w.carattereNote);
    spuntaLista(m_checkListBoxTot, w.vociColonne, w.colonneTotali);
    spuntaLista(m_checkListBoxGrs, w.vociColonne, w.colonneGrassetto);
    spuntaLista(m_checkListBoxRed, w.vociColonne, w.colonneRosso);
    spuntaLista(m_checkListBoxBlu, w.vociColonne, w.colonneBlu);

    const bool email = EmailDisponibile();
    m_buttonEmail->setEnabled(email);
    m_checkBoxMailAuto->setEnabled(email);

    GrigliaTesti& g = m_stato.finestra.grigliaLavoro;
    // When the first row and column may be edited, there is 1 fixed row and no fixed column;
    // otherwise there are 2 fixed rows and 1 fixed column. mostraGriglia makes the fixed cells
    // read-only.
    g.setFixedRows(w.modificaPrimaRigaColonna ? 1 : 2);
    g.setFixedCols(w.modificaPrimaRigaColonna ? 0 : 1);
    mostraGriglia();
    mostraArrotondamenti();
    // Visibility and the count run last because they read checkboxes and the list that the
    // bindings above have just set.
    AggiornaVisibilita();
    AggiornaConteggio();
    m_caricando = false;
}

void TFormAntStGrf::LeggiValori()
{
    FinestraStampaGriglia& w = m_stato.finestra;
    for (const LegameStampaGriglia& l : LegamiStampaGriglia())
        shell::ui::LeggiValore(controllo(l.controllo), l.valore, &w);
    // The colour is taken from the member that the panel setter keeps, not from the panel widget.
    w.valori.coloreLinee = m_coloreLinee;
    double interlinea = 0;
    // The spacing is overwritten only when its text parses; otherwise the previous value stays.
    if (base::TestoInNumeroOk(w.interlineaTesto, interlinea, 12))
        w.valori.interlinea = interlinea;
    w.valori.orientamento = m_radioGroup3->indice() == 1 ? 1 : 0;
    w.colonneStampate = SpunteInTesto(m_checkListBox1);
    w.prossimaStampa = m_radioGroupTpSt->indice() == 1 ? 1 : 0;
    // This copies the edited cells and the current column widths back into the working grid.
    leggiGriglia();
    w.intestazione = righeMemo(m_memoIniz1);
    w.datiIntestazione = righeMemo(m_memoIniz2);
    w.note = righeMemo(m_memoFine1);
    w.datiNote = righeMemo(m_memoFine2);
    w.colonneTotali = SpunteInTesto(m_checkListBoxTot);
    // The list is rebuilt with one code per row of the rounding grid. It reads column 2, where
    // mostraArrotondamenti writes the code; a row without an item gives 0.
    w.arrotondamenti.clear();
    for (int r = 0; r < m_stringGridArrTot->rowCount(); ++r) {
        const QTableWidgetItem* i = m_stringGridArrTot->item(r, 2);
        w.arrotondamenti.push_back(i ? base::TestoInIntero(i->text()) : 0);
    }
    w.colonneGrassetto = SpunteInTesto(m_checkListBoxGrs);
    w.colonneRosso = SpunteInTesto(m_checkListBoxRed);
    w.colonneBlu = SpunteInTesto(m_checkListBoxBlu);
}

// The search runs over all descendants on every call, so each name used must be unique in the
// dialog.
QWidget* TFormAntStGrf::controllo(std::u16string_view nome) const
{
    auto* w = findChild<QWidget*>(QString::fromUtf16(nome.data(), qsizetype(nome.size())));
    Q_ASSERT(w);
    return w;
}

// Only richiedi sets the flag, so clearing it here keeps an action from an earlier run from
// carrying over.
int TFormAntStGrf::exec()
{
    m_azione = false;
    return QDialog::exec();
}

void TFormAntStGrf::MostraParametri()
{
    m_pageControl1->setCurrentIndex(0);
    // Typing starts on the page's first field; Enter there still asks for the preview.
    m_spinEdit2->setFocus();
}

void TFormAntStGrf::AggiornaConteggio()
{
    const int n = ContaSpunte(m_checkListBox1);
    m_labelNsel->setText(n > 0 ? QString::number(n) : QString());
}

// The header options follow checkBox2 and the note options follow checkBox1. checkBox7 hides while
// checkBox11 is ticked, and the logo box shows only with checkBoxIm2.
void TFormAntStGrf::AggiornaVisibilita()
{
    const bool intestazione = m_checkBox2->isChecked();
    m_checkBox3->setVisible(intestazione);
    m_checkBox4->setVisible(intestazione);
    m_buttonCarInt->setVisible(intestazione);
    const bool note = m_checkBox1->isChecked();
    m_checkBox5->setVisible(note);
    m_buttonCarNote->setVisible(note);
    m_checkBox7->setVisible(!m_checkBox11->isChecked());
    m_logo->setVisible(m_checkBoxIm2->isChecked());
}

void TFormAntStGrf::AdattaColonne()
{
    // Qt measures the texts itself; the grid routines' fitting counts a heading row this
    // grid does not have.
    m_stringGridVis->resizeColumnsToContents();
    m_stringGridArrTot->resizeColumnsToContents();
}

void TFormAntStGrf::resizeEvent(QResizeEvent* evento)
{
    QDialog::resizeEvent(evento);
    // The rounding grid is refitted on every resize; the working grid keeps its widths, which
    // leggiGriglia stores.
    m_stringGridArrTot->resizeColumnsToContents();
}

bool TFormAntStGrf::eventFilter(QObject* oggetto, QEvent* evento)
{
    // A click on the frame of "Dati da stampare" turns every item to the opposite of the
    // first one.
    if (oggetto == m_groupBoxCampi && evento->type() == QEvent::MouseButtonPress &&
        m_checkListBox1->count() > 0) {
        // Example: if the first item is ticked, every item is unticked. Returning true consumes
        // the press. An empty list falls through to the default handling.
        const bool spunta = m_checkListBox1->item(0)->checkState() != Qt::Checked;
        SpuntaTuttaLista(m_checkListBox1, spunta);
        AggiornaConteggio();
        return true;
    }
    return QDialog::eventFilter(oggetto, evento);
}

void TFormAntStGrf::richiedi(bool anteprima, bool stampa)
{
    // The caller reads richiesta after exec() returns Accepted. pdf() passes (false, false) and
    // stampa() passes (false, true).
    m_stato.richiesta = {anteprima, stampa};
    m_azione = true;
    accept();
}

void TFormAntStGrf::stampa()
{
    // If there is no dialog hook or the user cancels, the dialog stays open with nothing
    // requested.
    if (!dialogoStampa || !dialogoStampa(m_stampante))
        return;
    // An invalid printer gives an error message and keeps the dialog open.
    if (!m_stampante.isValid()) {
        base::ErroreTr(u"Durante la stampa"_s);
        return;
    }
    richiedi(false, true);
}

void TFormAntStGrf::pdf()
{
    if (!accessoEsporta())
        return;
    richiedi(false, false);
}

// The e-mail and the export check the export right themselves (module 26), so it is
// asked once.
void TFormAntStGrf::email()
{
    if (!EmailDisponibile())
        return;
    // The controls are read first so the e-mail sees the user's current edits. They are shown
    // again afterwards so that any change it made to the state appears.
    LeggiValori();
    InviaTabellaEmail(this);
    MostraValori();
}

void TFormAntStGrf::esporta()
{
    LeggiValori();
    EsportaTabella(this);
    MostraValori();
}

void TFormAntStGrf::caricaConfigurazione()
{
    // This passes false as the 8th argument where salvaConfigurazione passes true; the other
    // arguments are the same.
    const QString file =
        ScegliConfigurazione(windowTitle(), QString(), base::CartellaDatiUtente(), u"~16"_s,
                             QString(), QString(), QString(), false, false, true);
    if (file.isEmpty())
        return;
    // Reading the controls first keeps unsaved edits, for anything the file does not set, from
    // being overwritten by stale state.
    LeggiValori();
    const int prima = m_stato.finestra.prossimaStampa;
    CaricaConfigurazioneStampa(file, m_stato.impostazioni, m_stato.finestra);
    const bool cambiata = m_stato.finestra.prossimaStampa != prima;
    MostraValori();
    // As with the radio group, a loaded file that switches the next print kind closes the dialog
    // without an action. MostraValori runs under m_caricando, so the radio change does not close
    // it a second time.
    if (cambiata)
        reject();
}

void TFormAntStGrf::salvaConfigurazione()
{
    const QString file =
        ScegliConfigurazione(windowTitle(), QString(), base::CartellaDatiUtente(), u"~16"_s,
                             QString(), QString(), QString(), true, false, true);
    if (file.isEmpty())
        return;
    LeggiValori();
    (void)SalvaConfigurazioneStampa(file, m_stato.finestra);
}

void TFormAntStGrf::salvaDefault()
{
    // The defaults go to the call's parameter file, which cancellaDefault deletes.
    LeggiValori();
    (void)SaveDatiSt(m_stato.chiamata.fileParametri, m_stato.impostazioni, m_stato.finestra);
}

void TFormAntStGrf::cancellaDefault()
{
    base::CancellaFile(m_stato.chiamata.fileParametri);
    base::MessaggioTr(u"File parametri cancellato"_s);
}

void TFormAntStGrf::sceltaColoreLinee()
{
    // The colour round-trips through int for the chooser, which receives the current colour as its
    // starting value.
    impostaColorePannello(quint32(ScegliColore(int(m_coloreLinee))));
}

void TFormAntStGrf::impostaColorePannello(quint32 c)
{
    m_coloreLinee = c;
    m_panel6->setStyleSheet(u"background-color: %1;"_s.arg(colore(c).name()));
}

// 0 selects the table font and 1 the header font; any other value selects the notes font. Reading
// the controls first keeps the final MostraValori from discarding edits. A cancel returns before
// MostraValori. The colour of the print font is kept.
void TFormAntStGrf::carattere(int quale)
{
    base::ui::entryPoint([&] {
        LeggiValori();
        FinestraStampaGriglia& w = m_stato.finestra;
        CarattereStampa& c = quale == 0   ? w.carattereTabella
                             : quale == 1 ? w.carattereIntestazione
                                          : w.carattereNote;
        QFont font = fontDa(c);
        if (!sceltaCarattere || !sceltaCarattere(font))
            return;
        c = carattereDa(font, c.colore);
        MostraValori();
    });
}

void TFormAntStGrf::inserisciIntestazione()
{
    m_checkBox2->setChecked(true);
    m_buttonInsInt->setEnabled(false);
    const auto& studio = shell::statoNote().IntestazioneStudio;
    QStringList righe = righeMemo(m_memoIniz1);
    // Nothing is added when the first line of the studio heading is blank or already in the memo,
    // so a second press cannot duplicate it. Example: studio {"A", "", "B"} and memo "X" give
    // "A\nB\nX".
    if (base::TogliSpazi(studio[0]).isEmpty() || righe.contains(studio[0]))
        return;
    QStringList nuove;
    for (const QString& r : studio) {
        if (!base::TogliSpazi(r).isEmpty())
            nuove.append(r);
    }
    m_memoIniz1->setPlainText((nuove + righe).join(u'\n'));
}

void TFormAntStGrf::sfogliaLogo()
{
    const QString attuale = m_editIm2->text();
    // The browser starts in the folder of the current path, or in the expanded server folder when
    // that path has no folder.
    const QString cartella = base::CartellaDiFile(attuale).isEmpty()
                                 ? base::CartellaServerEspansa()
                                 : base::CartellaDiFile(attuale);
    const QString scelto = sceltaImmagine ? sceltaImmagine(cartella) : QString();
    if (!scelto.isEmpty())
        m_editIm2->setText(base::AggiungiEstensione(scelto, u"bmp"_s));
}

void TFormAntStGrf::logoDefault()
{
    LeggiValori();
    LogoPredefinito(m_stato.finestra, m_stato.larghezzaStampabile);
    MostraValori();
}

void TFormAntStGrf::sceltaTitolo()
{
    m_edit1->setText(ScegliDaTabella(u"dei titoli"_s, u"Titolo"_s, u"Titoli_St.tab"_s,
                                     m_edit1->text(), false, true, true, -1));
}

// This returns -1 when the grid has no current cell.
int TFormAntStGrf::rigaCorrente() const
{
    return m_stringGridVis->currentRow();
}

void TFormAntStGrf::inserisciRiga()
{
    LeggiValori();
    // The routine returns the row to select. The column falls back to 0 when there is no current
    // cell.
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
    // The returned row is selected only if it still exists, as it may not after the last row is
    // deleted.
    if (riga < m_stringGridVis->rowCount())
        m_stringGridVis->setCurrentCell(riga, colonna);
}

void TFormAntStGrf::aggiungiTag()
{
    const int riga = rigaCorrente();
    const int colonna = m_stringGridVis->currentColumn();
    // Only rows from 2 down with a current column take a tag. The text is written into the widget
    // and reaches the state at the next leggiGriglia.
    if (riga < 2 || colonna < 0)
        return;
    QTableWidgetItem* item = m_stringGridVis->item(riga, colonna);
    const QString cella = item ? item->text() : QString();
    const QString tag = ScegliValoreTabella(u"Tag personalizza stampa"_s, QString(),
                                            u"Tab_Tag_St"_s, cella, false, true, true, -1);
    const QString nuova = AggiungiTag(cella, tag);
    if (nuova == cella)
        return;
    // A cell with no item yet gets one, so the tag can be stored.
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
    // The sort starts at row 2 and ends at the last row that UltimaRigaSg reports. It works on the
    // state, so the controls are read first and the grid is shown again afterwards.
    const int ultima = report::UltimaRigaSg(g, 1, -1);
    const QString titolo = windowTitle();
    OrdinaDatiSg(g, u"Ordina "_s + titolo, titolo, colonna, 0, 2, ultima, 2, 2, 2, false);
    mostraGriglia();
}

void TFormAntStGrf::aggiornaParteFissa()
{
    // While the controls are being filled the grid shows the data's own fixed parts.
    if (m_caricando)
        return;
    GrigliaTesti& g = m_stato.finestra.grigliaLavoro;
    // The cells are read before the fixed parts change, because mostraGriglia rewrites every cell
    // and would lose unsaved edits.
    leggiGriglia();
    const bool modifica = m_checkBoxMnc->isChecked();
    g.setFixedRows(modifica ? 1 : 2);
    g.setFixedCols(modifica ? 0 : 1);
    mostraGriglia();
}

void TFormAntStGrf::colonnaSpostata(int /*logica*/, int da, int a)
{
    base::ui::entryPoint([&] {
        QHeaderView* testata = m_stringGridVis->horizontalHeader();
        {
            // The grid keeps its visual order equal to its columns: the data move instead.
            const QSignalBlocker blocco(testata);
            // Signals are blocked so that moving the section back does not call this slot again.
            // Example: dragging column 3 to 1 puts the header back, and SpostaColonnaLavoro then
            // moves the data of column 3 to column 1.
            testata->moveSection(a, da);
        }
        LeggiValori();
        SpostaColonnaLavoro(m_stato.finestra, da, a);
        mostraGriglia();
    });
}

void TFormAntStGrf::sceltaArrotondamento(int riga)
{
    base::ui::entryPoint([&] {
        if (riga < 0 || riga >= m_stringGridArrTot->rowCount())
            return;
        // LeggiValori rebuilds the codes with one entry per grid row, so the bounds check above
        // also makes riga a valid index. The title counts from 1, so riga 2 reads "Colonna N.3".
        LeggiValori();
        std::vector<int>& codici = m_stato.finestra.arrotondamenti;
        const int codice = shell::ui::ScegliArrotondamento(
            u"Colonna N."_s + QString::number(riga + 1), codici[std::size_t(riga)]);
        codici[std::size_t(riga)] = codice;
        mostraArrotondamenti();
        AdattaColonne();
    });
}

void TFormAntStGrf::mostraGriglia()
{
    const FinestraStampaGriglia& w = m_stato.finestra;
    const GrigliaTesti& g = w.grigliaLavoro;
    const quint32 clienti = base::impostazioni().ColoreClienti;
    // Blocking signals keeps the item edits made here from reaching the grid's change handlers.
    const QSignalBlocker blocco(m_stringGridVis);
    m_stringGridVis->setColumnCount(g.colCount());
    m_stringGridVis->setRowCount(g.rowCount());
    m_stringGridVis->setFont(fontDa(w.carattereTabella));
    QStringList vuote;
    for (int c = 0; c < g.colCount(); ++c)
        vuote.append(QString());
    // The headings are empty strings; the grid's own fixed rows take their place.
    m_stringGridVis->setHorizontalHeaderLabels(vuote);
    for (int r = 0; r < g.rowCount(); ++r) {
        for (int c = 0; c < g.colCount(); ++c) {
            QTableWidgetItem* item = m_stringGridVis->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                m_stringGridVis->setItem(r, c, item);
            }
            // GrigliaTesti takes the column first: cell(c, r).
            item->setText(g.cell(c, r));
            const bool fissa = r < g.fixedRows() || c < g.fixedCols();
            item->setFlags(fissa ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
                                 : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
            // Colours and alignment come per cell from the state, the call and the client colour
            // setting.
            const AspettoCellaStampa a = AspettoCellaLavoro(w, m_stato.chiamata, c, r, clienti);
            item->setBackground(colore(a.sfondo));
            item->setForeground(colore(a.testo));
            item->setTextAlignment(allineamento(a.allineamento));
        }
    }
}

void TFormAntStGrf::leggiGriglia()
{
    GrigliaTesti& g = m_stato.finestra.grigliaLavoro;
    // Only the cells that both the grid and the widget have are copied. A missing item is stored
    // as an empty text.
    for (int r = 0; r < std::min(g.rowCount(), m_stringGridVis->rowCount()); ++r) {
        for (int c = 0; c < std::min(g.colCount(), m_stringGridVis->columnCount()); ++c) {
            const QTableWidgetItem* item = m_stringGridVis->item(r, c);
            g.setCell(c, r, item ? item->text() : QString());
        }
    }
    // The widths are taken from every column of the widget, which may differ in count from the
    // grid's columns.
    m_stato.finestra.larghezzeColonne.clear();
    for (int c = 0; c < m_stringGridVis->columnCount(); ++c)
        m_stato.finestra.larghezzeColonne.push_back(m_stringGridVis->columnWidth(c));
}

void TFormAntStGrf::mostraArrotondamenti()
{
    const FinestraStampaGriglia& w = m_stato.finestra;
    const quint32 clienti = base::impostazioni().ColoreClienti;
    const int n = int(w.vociColonne.size());
    // There is one row per column label, with a missing code counting as 0. Column 0 holds the
    // label, 1 the description (only for a positive code) and 2 the code that LeggiValori reads
    // back.
    m_stringGridArrTot->setRowCount(n);
    for (int r = 0; r < n; ++r) {
        const int codice = r < int(w.arrotondamenti.size()) ? w.arrotondamenti[std::size_t(r)] : 0;
        QString descrizione;
        if (codice > 0)
            shell::DescrizioneArrotondamento(codice, descrizione);
        const QStringList testi{w.vociColonne[r], descrizione, QString::number(codice)};
        for (int c = 0; c < 3; ++c) {
            // A new item replaces any earlier one in its cell, since setItem deletes the item it
            // replaces.
            auto* item = new QTableWidgetItem(testi[c]);
            const AspettoCellaStampa a = AspettoCellaArrotondamento(w, c, r, clienti);
            item->setBackground(colore(a.sfondo));
            item->setForeground(colore(a.testo));
            item->setTextAlignment(allineamento(a.allineamento));
            m_stringGridArrTot->setItem(r, c, item);
        }
    }
}

void TFormAntStGrf::prossimaStampaCambiata(int indice)
{
    // Any change of the next print kind ends the dialog without an action.
    if (m_caricando || indice == m_prossimaMostrata)
        return;
    // The choice is stored before reject(), so the caller sees the new kind even though no action
    // was requested.
    m_stato.finestra.prossimaStampa = indice == 1 ? 1 : 0;
    reject();
}

}  // namespace report::ui
