#include "cashbook/ui/form_pscheda.h"

#include "base/domanda.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/numeri.h"
#include "base/presenter.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "base/ultima.h"
#include "cashbook/codici_movimento.h"
#include "cashbook/griglia_dati_scheda.h"
#include "cashbook/preferenze_scheda.h"
#include "cashbook/scheda.h"
#include "cashbook/ui/form_pcodmov.h"
#include "cashbook/ui/form_psccmov.h"
#include "cashbook/ui/form_pscsche.h"
#include "report/scelta_file.h"
#include "report/ui/form_mod_col.h"
#include "shell/accessi.h"
#include "shell/avvio_programma.h"
#include "shell/ricerca_frase.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_leggi_str.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace cashbook::ui {

namespace {

int tipoImporti()
{
    return base::impostazioni().TipoArrImportiPN;
}

QString importo(double x)
{
    return base::FormattaNumero(tipoImporti(), false, x);
}

RigaScheda& rigaDati(int riga)
{
    return statoScheda().griglia[static_cast<size_t>(riga)];
}

}  // namespace

void TFormpScheda::prepara()
{
    StatoScheda& s = statoScheda();
    s.chiusaOk = false;
    s.conversioni = 0;
    m_pagine->setCurrentIndex(0);
    controlliDaOpzioni();
    m_modello->trovataQui = false;
    m_succ->setEnabled(false);
    const StatoContoAttivo& conto = statoContoAttivo();
    findChild<QToolButton*>(u"Button_Saldo"_s)
        ->setVisible(!conto.SchedaUnicaOk && conto.MeseAttivo == 12);
    s.titolo = TitoloScheda();
    setWindowTitle(s.titolo);
    caricaCombiCodici();
    (void)CaricaScheda(0);  // a partial read was shown by the reader
    m_modello->ricarica();
    s.modificata = false;
    // A single sheet has no earlier months: only "del mese" is shown.
    const bool unica = statoContoAttivo().SchedaUnicaOk;
    for (int c = 1; c < 3; ++c) {
        m_titoliTotali[static_cast<size_t>(c)]->setVisible(!unica);
        for (int r = 0; r < 3; ++r)
            m_totali[static_cast<size_t>(r * 3 + c)]->setVisible(!unica);
    }
    larghezzeColonne();
    m_griglia->vaiA(0, std::min(s.righeCaricate + 1, m_modello->rowCount()));
    aggiornaTotali();
    aggiornaRigaCorrente();
}

void TFormpScheda::caricaCombiCodici()
{
    m_comboEntrate->clear();
    m_comboUscite->clear();
    CaricaCodici(NomeFileCodici(), true);
    QStringList entrate;
    QStringList uscite;
    for (const TCodiceMovimento& c : statoCodici().ListaCodici)
        (CodiceEntrata(c.code) ? entrate : uscite).push_back(c.description);
    entrate.sort(Qt::CaseInsensitive);
    uscite.sort(Qt::CaseInsensitive);
    m_comboEntrate->addItems(entrate);
    m_comboUscite->addItems(uscite);
    m_comboEntrate->setCurrentIndex(-1);
    m_comboUscite->setCurrentIndex(-1);
}

int TFormpScheda::larghezzaContenuto(int colonna) const
{
    // As the view draws them: the heading with its margins, each value with the item's.
    const QFontMetrics fm = m_griglia->fontMetrics();
    const int margine =
        2 * (m_griglia->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_griglia) +
             1) +
        2;
    int w = m_griglia->horizontalHeader()->sectionSizeHint(colonna);
    const std::vector<RigaScheda>& g = statoScheda().griglia;
    for (size_t r = 1; r < g.size(); ++r)
        if (!g[r][colonna].isEmpty())
            w = std::max(w, fm.horizontalAdvance(g[r][colonna]) + margine);
    return w;
}

void TFormpScheda::larghezzeColonne()
{
    // The shares of the client width, widened where a heading or a value would be cut.
    const int w = m_griglia->viewport()->width();
    const bool unica = statoContoAttivo().SchedaUnicaOk;
    auto quota = [this, w](int colonna, double frazione) {
        return std::max(static_cast<int>(w * frazione), larghezzaContenuto(colonna));
    };
    const int c0 = quota(ColGiorno, unica ? 0.10 : 0.03);
    const int c1 = quota(ColCodice, 0.07);
    const int c3 = quota(ColEntrate, 0.15);
    const int c4 = quota(ColUscite, 0.15);
    const bool progressivo = statoScheda().opzioni.ColonnaNumProgrOk;
    // Without the option the column keeps the code column's width outside the shares.
    const int c5 = progressivo ? quota(ColProgressivo, 0.075)
                               : std::max(c1, larghezzaContenuto(ColProgressivo));
    const int usato = c0 + c1 + c3 + c4 + (progressivo ? c5 : 0);
    m_griglia->setColumnWidth(ColGiorno, c0);
    m_griglia->setColumnWidth(ColCodice, c1);
    m_griglia->setColumnWidth(ColEntrate, c3);
    m_griglia->setColumnWidth(ColUscite, c4);
    m_griglia->setColumnWidth(ColProgressivo, c5);
    m_griglia->setColumnWidth(
        ColAnnotazione,
        std::max(m_griglia->horizontalHeader()->sectionSizeHint(ColAnnotazione), w - usato));
}

void TFormpScheda::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    larghezzeColonne();
}

void TFormpScheda::aggiornaTotali()
{
    const TotaliScheda& t = statoScheda().totali;
    const std::array<double, 9> v = {t.entrateMese, t.entratePrecedenti, t.entrateTotali(),
                                     t.usciteMese,  t.uscitePrecedenti,  t.usciteTotali(),
                                     t.saldoMese(), t.saldoPrecedenti(), t.saldoTotale()};
    for (size_t i = 0; i < v.size(); ++i)
        m_totali[i]->setText(importo(v[i]));
}

void TFormpScheda::aggiornaRigaCorrente()
{
    if (m_inAggiornamento)
        return;
    m_inAggiornamento = true;
    const int riga = m_griglia->rigaScheda();
    const QString descrizione = AggiornaRigaScheda(riga, !SchedaSolaLettura(riga));
    if (SchedaSolaLettura(riga))
        statoScheda().totali = CalcolaTotaliScheda(riga);
    const bool entrata = CodiceEntrata(rigaDati(riga)[ColCodice]);
    m_comboEntrate->setCurrentIndex(entrata ? m_comboEntrate->findText(descrizione) : -1);
    m_comboUscite->setCurrentIndex(entrata ? -1 : m_comboUscite->findText(descrizione));
    if (m_sommaAttiva->isChecked()) {
        bool errore = false;
        const double x =
            base::TestoInNumeroErr(m_somma->text().isEmpty() ? u"0"_s : m_somma->text(),
                                   tipoImporti(), errore) +
            base::TestoInNumero(rigaDati(riga)[ColEntrate], tipoImporti()) -
            base::TestoInNumero(rigaDati(riga)[ColUscite], tipoImporti());
        m_somma->setText(importo(x));
    }
    m_posizione->setText(QString::number(riga) + u'/' + QString::number(m_modello->rowCount()));
    m_modello->aggiornaTutto();
    aggiornaTotali();
    aggiornaAbilitazioni();
    m_inAggiornamento = false;
}

void TFormpScheda::aggiornaAbilitazioni()
{
    const int riga = m_griglia->rigaScheda();
    const bool solaLettura = SchedaSolaLettura(riga);
    const bool bloccate = statoScheda().registrazioniBloccate;
    m_griglia->setEditTriggers(solaLettura ? QAbstractItemView::NoEditTriggers
                                           : QAbstractItemView::AnyKeyPressed |
                                                 QAbstractItemView::DoubleClicked |
                                                 QAbstractItemView::EditKeyPressed);
    m_griglia->setSelectionBehavior(solaLettura ? QAbstractItemView::SelectRows
                                                : QAbstractItemView::SelectItems);
    for (QWidget* w : m_modifica)
        w->setEnabled(!solaLettura);
    for (QWidget* w : m_comandiMassa)
        w->setEnabled(!bloccate && !statoScheda().opzioni.bloccaModifica);
    for (QAction* a : m_azioniModifica)
        a->setEnabled(!solaLettura);
    for (QAction* a : m_azioniMassa)
        a->setEnabled(!bloccate && !statoScheda().opzioni.bloccaModifica);
    const RigaScheda& corrente = rigaDati(riga);
    const bool giornoCodice =
        !base::StringaVuota(corrente[ColGiorno]) && !base::StringaVuota(corrente[ColCodice]);
    m_copiaRiga->setEnabled(giornoCodice);
    m_duplica->setEnabled(!solaLettura && giornoCodice);
    m_su->setEnabled(!solaLettura && riga > 1);
    m_giu->setEnabled(!solaLettura && riga < m_modello->rowCount());
    m_ok->setEnabled(!statoScheda().opzioni.bloccaModifica);
    m_okBasso->setEnabled(!statoScheda().opzioni.bloccaModifica);
    const bool prefisso = !m_comboPrefisso->currentText().isEmpty() && !solaLettura;
    m_insPrefisso->setEnabled(prefisso);
    m_delPrefisso->setEnabled(prefisso);
    m_cartella->setVisible(statoScheda().opzioni.cartellaRegistrazione);
    m_cartella->setEnabled(RigaConCartella(riga));
    if (auto* riporta = findChild<QToolButton*>(u"ToolButton8_Rip"_s)) {
        const RigaScheda& r = rigaDati(riga);
        riporta->setEnabled(!solaLettura && !base::StringaVuota(r[ColGiorno]) &&
                            !base::StringaVuota(r[ColCodice]));
    }
}

bool TFormpScheda::salva()
{
    const bool ok = SalvaScheda(0).ok;
    m_modello->aggiornaTutto();
    return ok;
}

void TFormpScheda::ToolButton4Click()
{
    salva();
    m_griglia->setFocus();
}

void TFormpScheda::ToolButton11Click()
{
    // Only a save that succeeded counts as closed with OK.
    if (!salva())
        return;
    statoScheda().chiusaOk = true;
    done(QDialog::Accepted);
}

void TFormpScheda::BitBtn1Click()
{
    if (statoScheda().conversioni != 0 &&
        !base::Domanda(u"C'è stata una conversione Euro-Lire, vuoi lo stesso salvare"_s))
        return;
    ToolButton11Click();
}

bool TFormpScheda::FormCloseQuery()
{
    StatoScheda& s = statoScheda();
    if (!s.modificata || s.opzioni.bloccaModifica)
        return true;
    return base::chiusuraConSalvataggio([this, &s] {
        if (!salva())
            return false;
        s.chiusaOk = true;
        return true;
    });
}

void TFormpScheda::closeEvent(QCloseEvent* event)
{
    if (result() == QDialog::Accepted || FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

void TFormpScheda::reject()
{
    if (FormCloseQuery())
        QDialog::reject();
}

void TFormpScheda::ToolButton2Click()
{
    if (!FormCloseQuery())
        return;
    // A cancelled chooser keeps the sheet open: its edits must still be asked about.
    if (ScegliScheda(QString(), true)) {
        statoScheda().modificata = false;
        statoScheda().riapri = true;
        done(QDialog::Rejected);
    }
}

void TFormpScheda::ToolButton6Click()
{
    CancellaRigaScheda(m_griglia->rigaScheda());
    aggiornaRigaCorrente();
}

void TFormpScheda::Cancellatuttelerighe1Click()
{
    if (!base::Domanda(u"Confermi la cancellazione di tutte le righe"_s))
        return;
    CancellaTutteLeRighe();
    aggiornaRigaCorrente();
}

void TFormpScheda::InvertiiSuccessiviImportiNegativi1Click()
{
    InvertiImportiNegativi(m_griglia->rigaScheda());
    m_modello->aggiornaTutto();
}

void TFormpScheda::ModificadatiColonna1Click()
{
    const int col = m_griglia->colonnaScheda();
    GrigliaDatiScheda g(col, m_griglia->rigaScheda());
    if (report::ui::ModificaColonnaJvSg(g, CodiceColonnaScheda(col), UltimaRigaScheda(),
                                        ColonneTestoScheda())) {
        statoScheda().modificata = true;
        m_modello->aggiornaTutto();
        aggiornaRigaCorrente();
    }
    m_griglia->setFocus();
}

void TFormpScheda::ToolButton8_RipClick()
{
    const QString testo = m_comboEntrate->currentText() + m_comboUscite->currentText();
    RiportaDescrizione(m_griglia->rigaScheda(), testo);
    m_modello->aggiornaTutto();
}

void TFormpScheda::ToolButton7Click()
{
    const auto& calcolatrice = shell::serviziPrincipale().ApriCalcolatrice;
    if (!calcolatrice)
        return;
    int col = m_griglia->colonnaScheda();
    int riga = m_griglia->rigaScheda();
    // Text columns start the calculator empty and take its result after a blank.
    const bool testo = col == ColCodice || col == ColAnnotazione;
    const QModelIndex cella = m_modello->index(riga - 1, col);
    const QString valore = cella.data(Qt::EditRole).toString();
    const QString risultato = calcolatrice(testo ? QString() : valore, true);
    if (testo ? !risultato.isEmpty() : risultato != valore)
        m_modello->setData(cella, testo ? valore + u' ' + risultato : risultato, Qt::EditRole);
    CellaSuccessivaInvio(col, riga);
    m_griglia->vaiA(col, riga);
    m_griglia->setFocus();
}

void TFormpScheda::ToolButton17Click()
{
    const int col = m_griglia->colonnaScheda();
    const int ultima = UltimaRigaScheda();
    std::vector<RigaScheda>& g = statoScheda().griglia;
    const bool numerica = col >= ColEntrate;
    const int tipo = col == ColProgressivo ? 1 : tipoImporti();
    std::stable_sort(g.begin() + 1, g.begin() + 1 + ultima,
                     [col, numerica, tipo](const RigaScheda& a, const RigaScheda& b) {
                         if (numerica)
                             return base::TestoInNumero(a[col], tipo) <
                                    base::TestoInNumero(b[col], tipo);
                         return base::Maiuscolo(a[col]) < base::Maiuscolo(b[col]);
                     });
    statoScheda().modificata = true;
    // The current row now holds another registration: its code, combos and totals follow.
    aggiornaRigaCorrente();
}

void TFormpScheda::codiceScelto(const QString& codice)
{
    m_griglia->confermaEditor();
    int riga = m_griglia->rigaScheda();
    if (!codice.isEmpty() && !SchedaSolaLettura(riga)) {
        ImpostaCodiceRiga(riga, codice);
        aggiornaRigaCorrente();
        // On to the cell after the code, as Enter after a typed code.
        int colonna = ColCodice;
        CellaSuccessivaInvio(colonna, riga);
        m_griglia->vaiA(colonna, riga);
    }
    // Whatever had the focus (a combo, the chooser's button), typing goes on in the grid.
    m_griglia->setFocus(Qt::OtherFocusReason);
}

void TFormpScheda::ToolButton_LegCodClick()
{
    QString codice;
    const bool scelto = ScegliCodice(false, true, false, codice);
    // The chooser used the one code list: the sheet loads it again.
    caricaCombiCodici();
    codiceScelto(scelto ? codice : QString());
}

void TFormpScheda::sceltaDaAsterisco(int riga)
{
    QString codice;
    const bool scelto = ScegliCodiceGruppo(false, true, false, codice);
    caricaCombiCodici();
    m_griglia->vaiA(scelto && !codice.isEmpty() ? ColCodice : m_griglia->colonnaScheda(), riga);
    codiceScelto(scelto ? codice : QString());
}

void TFormpScheda::Button_RicGppClick()
{
    QString codice;
    const bool scelto = ScegliCodiceGruppo(false, true, false, codice);
    caricaCombiCodici();
    codiceScelto(scelto ? codice : QString());
}

void TFormpScheda::ToolButton18Click()
{
    ApriCodiciMovimento(false);
    caricaCombiCodici();
    m_griglia->setFocus(Qt::OtherFocusReason);
}

void TFormpScheda::ComboBox2Change()
{
    codiceScelto(CodiceDaDescrizione(m_comboEntrate->currentText(), true));
}

void TFormpScheda::ComboBox1Change()
{
    codiceScelto(CodiceDaDescrizione(m_comboUscite->currentText(), false));
}

void TFormpScheda::SpeedButton_InsPrefClick()
{
    const int riga = m_griglia->rigaScheda();
    InserisciPrefisso(riga, m_comboPrefisso->currentText());
    QApplication::clipboard()->setText(rigaDati(riga)[ColAnnotazione]);
    m_modello->aggiornaTutto();
}

void TFormpScheda::SpeedButton_DelPrefClick()
{
    TogliPrefisso(m_griglia->rigaScheda(), m_comboPrefisso->currentText());
    m_modello->aggiornaTutto();
}

void TFormpScheda::SpeedButton1Click()
{
    ConvertiImportiScheda(true);
    statoScheda().totali = CalcolaTotaliScheda(UltimaRigaScheda());
    m_modello->aggiornaTutto();
    aggiornaTotali();
}

void TFormpScheda::SpeedButton2Click()
{
    ConvertiImportiScheda(false);
    statoScheda().totali = CalcolaTotaliScheda(UltimaRigaScheda());
    m_modello->aggiornaTutto();
    aggiornaTotali();
}

void TFormpScheda::CheckBox4Click()
{
    opzioniDaControlli();
    aggiornaAbilitazioni();
}

void TFormpScheda::CheckBox7Click()
{
    opzioniDaControlli();
    larghezzeColonne();
}

void TFormpScheda::CheckBox_CartClick()
{
    opzioniDaControlli();
    aggiornaAbilitazioni();
}

void TFormpScheda::ComboBox_PrefChange()
{
    opzioniDaControlli();
    aggiornaAbilitazioni();
}

void TFormpScheda::Button_CartClick()
{
    const int riga = m_griglia->rigaScheda();
    if (RigaConCartella(riga))
        report::ApriCartellaArchiviatiPnota(rigaDati(riga)[ColProgressivo]);
}

void TFormpScheda::cercaFrase(bool chiedi)
{
    const bool dallInizio = shell::ui::askSearchPhrase(chiedi);
    const std::vector<RigaScheda>& righe = statoScheda().griglia;
    shell::GrigliaRicerca g;
    g.colonne = ColonneScheda;
    g.righe = static_cast<int>(righe.size());
    g.selezioneRighe = m_griglia->selectionBehavior() == QAbstractItemView::SelectRows;
    g.colonna = m_griglia->colonnaScheda();
    g.riga = m_griglia->rigaScheda();
    g.cella = [&righe](int c, int riga) { return righe[static_cast<size_t>(riga)][c]; };
    const int ultima = UltimaRigaScheda();
    const bool trovata = ultima >= 1 && shell::cercaFraseInGriglia(g, dallInizio, 1, ultima);
    if (ultima >= 1)
        m_griglia->vaiA(g.colonna, g.riga);
    (void)shell::segnaCellaTrovata(trovata, g.colonna, g.riga);
    m_modello->trovataQui = trovata;
    m_succ->setEnabled(trovata);
    m_griglia->viewport()->update();
}

void TFormpScheda::Button_trovClick()
{
    cercaFrase(true);
}

void TFormpScheda::Button_succClick()
{
    cercaFrase(false);
}

bool TFormpScheda::eventFilter(QObject* oggetto, QEvent* evento)
{
    if ((oggetto == m_etichettaEntrate || oggetto == m_etichettaUscite) &&
        evento->type() == QEvent::MouseButtonRelease) {
        ToolButton_LegCodClick();
        return true;
    }
    if (oggetto->objectName() == u"ToolBar1"_s && evento->type() == QEvent::MouseButtonDblClick) {
        static_cast<QWidget*>(oggetto)->update();
        base::presenter().beep();
        return true;
    }
    return QDialog::eventFilter(oggetto, evento);
}

namespace {

/// Releases the month file's lock once the sheet is closed. The release writes the shared
/// lock table and may throw; the sheet is gone by then, so a failure is logged and shown,
/// never passed on.
void sbloccaScheda(const QString& percorso)
{
    try {
        base::SbloccaArchivio(percorso);
    } catch (const std::exception& e) {
        base::ScriviErrArch(u"Sblocco "_s + percorso + u": "_s + QString::fromUtf8(e.what()));
        base::ui::reportException(std::current_exception());
    } catch (...) {
        base::ui::reportException(std::current_exception());
    }
}

}  // namespace

bool ApriSchedaMensile()
{
    StatoScheda& s = statoScheda();
    if (!statoPreferenzeScheda().lette)
        LeggiPreferenzeScheda();
    TSaveContoAttivo locale;
    SalvaContoAttivo(locale);
    SalvaContoAttivo(s.copiaScheda);
    s.chiusaOk = false;
    const bool ammessa = base::ui::entryPoint(
        [&s] {
            do {
                s.riapri = false;
                const StatoContoAttivo& c = statoContoAttivo();
                if (!shell::AccessoContoPnota(13, true, true, dirittoConto(c.NumContoAttivo)))
                    return false;
                s.registrazioniBloccate = shell::RegistrazioniBloccate();
                const QString percorso = NomeFileMese(c.MeseAttivo, c.AnnoAttivo);
                if (base::AttendiBloccoArchivioTitolo(percorso, u"Prima Nota Contabile"_s)) {
                    try {
                        TFormpScheda finestra(QApplication::activeWindow());
                        finestra.prepara();
                        finestra.exec();
                    } catch (...) {
                        sbloccaScheda(percorso);
                        throw;
                    }
                    sbloccaScheda(percorso);
                    // Like the last-use file, a file that cannot be written is skipped in
                    // silence.
                    (void)ScriviPreferenzeScheda();
                }
                LiberaCodici();
            } while (s.riapri);
            return true;
        },
        true);
    RipristinaContoAttivo(locale);
    return ammessa && s.chiusaOk;
}

}  // namespace cashbook::ui
