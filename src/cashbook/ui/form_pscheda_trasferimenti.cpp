// The sheet's transfers: copies and pastes through files and the system clipboard, rows
// copied or moved into other sheets, the carry-forward, duplicated and moved rows, the
// standard registrations and the prints.

#include "base/cartelle.h"
#include "base/testo.h"
#include "cashbook/codici_movimento.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/scheda.h"
#include "cashbook/tabella_conto.h"
#include "cashbook/trasferimenti_scheda.h"
#include "cashbook/ui/form_pscheda.h"
#include "cashbook/ui/form_pscsche.h"
#include "cashbook/ui/form_tab_sch.h"
#include "cashbook/ui/stampa_scheda.h"
#include "report/scelta_file.h"

#include <QApplication>
#include <QClipboard>
#include <QSpinBox>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace cashbook::ui {

namespace {

// The filter pairs a description with the "~29" pattern, and sceltaLista passes it together with
// the default extension "~29".
const QString FiltroLista = u"Lista Prima Nota|*.~29"_s;

/// The "~29" file chosen in the dialog; empty when cancelled.
QString sceltaLista(const QString& titolo, bool salva)
{
    // The chooser opens in the cash-book folder and the salva flag sets both its mode and the
    // "Salva" or "Apri" caption. A false return means cancelled. Otherwise the path is read from
    // statoSceltaFile(), which the chooser fills in.
    if (!report::ScegliFileStd(titolo, salva ? u"Salva"_s : u"Apri"_s, QString(),
                               base::cartelle().CartellaPrimaNota, u"~29"_s, FiltroLista, QString(),
                               QString(), salva, false))
        return {};
    return report::statoSceltaFile().FileScelto;
}

}  // namespace

// The model is reloaded after every command that changes the sheet, and then the cursor goes back
// to the given cell. The lower bound of the clamp stays at 1 because max(rowCount, 1) keeps the
// range valid when the sheet is empty: row 12 becomes 8 on an 8-row sheet, and row 3 becomes 1 on
// an empty one.
void TFormpScheda::dopoComando(int colonna, int riga)
{
    m_modello->ricarica();
    m_griglia->vaiA(colonna, std::clamp(riga, 1, std::max(m_modello->rowCount(), 1)));
    aggiornaRigaCorrente();
    m_griglia->setFocus(Qt::OtherFocusReason);
}

// Only mode 2 asks for a file, and cancelling that dialog saves nothing and just gives the focus
// back. Other modes pass an empty file name. The current sheet row goes to SalvaScheda, and its
// result is ignored.
void TFormpScheda::copiaSuFile(int modo, bool soloRiga, bool accoda)
{
    QString file;
    if (modo == 2) {
        file = sceltaLista(u"Salvare su..."_s, true);
        if (file.isEmpty()) {
            m_griglia->setFocus();
            return;
        }
    }
    (void)SalvaScheda(modo, soloRiga, accoda, m_griglia->rigaScheda(), file);
    m_griglia->setFocus(Qt::OtherFocusReason);
}

void TFormpScheda::ToolButton10Click()
{
    copiaSuFile(1, false, false);
}

// This toolbar button and the menu item below call copiaSuFile with the same arguments.
void TFormpScheda::ToolButton15_CpRigaClick()
{
    copiaSuFile(1, true, false);
}

void TFormpScheda::Copialarigaattivainappunti1Click()
{
    copiaSuFile(1, true, false);
}

void TFormpScheda::Aggiungilarigaattivainappunti1Click()
{
    copiaSuFile(1, true, true);
}

void TFormpScheda::Copiatuttelerigheinappunti1Click()
{
    copiaSuFile(1, false, false);
}

void TFormpScheda::AggiungiTuttelerigheinappunti1Click()
{
    copiaSuFile(1, false, true);
}

void TFormpScheda::CopialaRigaattivasuFile1Click()
{
    copiaSuFile(2, true, false);
}

void TFormpScheda::AggiungilaRigaattivasuFile1Click()
{
    copiaSuFile(2, true, true);
}

void TFormpScheda::Copiatuttelerighesufile2Click()
{
    copiaSuFile(2, false, false);
}

void TFormpScheda::AggiungiTUTTElerighesuFile1Click()
{
    copiaSuFile(2, false, true);
}

// The column and row are read before CaricaScheda replaces the rows, so that dopoComando can put
// the cursor back, clamped to the new row count.
void TFormpScheda::ToolButton13Click()
{
    const int col = m_griglia->colonnaScheda();
    const int riga = m_griglia->rigaScheda();
    (void)CaricaScheda(1);
    dopoComando(col, riga);
}

// A cancelled file dialog still reloads and refocuses the grid.
void TFormpScheda::IncolladaFile1Click()
{
    const QString file = sceltaLista(u"Incollare da..."_s, false);
    if (!file.isEmpty())
        (void)CaricaScheda(2, file);
    dopoComando(m_griglia->colonnaScheda(), m_griglia->rigaScheda());
}

// The cursor position is taken before pasting. The pulisci flag runs PulisciGiorniScheda after the
// paste; Button_Inc pastes without it.
void TFormpScheda::incollaAppunti(bool sostituisci, bool pulisci)
{
    const int col = m_griglia->colonnaScheda();
    const int riga = m_griglia->rigaScheda();
    IncollaTestoScheda(QApplication::clipboard()->text(), sostituisci);
    if (pulisci)
        PulisciGiorniScheda();
    dopoComando(col, riga);
}

void TFormpScheda::IncolladaappuntiSostituendo1Click()
{
    incollaAppunti(true, true);
}

void TFormpScheda::IncolladaappuntiAggiungendo1Click()
{
    incollaAppunti(false, true);
}

void TFormpScheda::Button_IncClick()
{
    incollaAppunti(false, false);
}

void TFormpScheda::CopialaColonnaAttivanegliappunti1Click()
{
    QApplication::clipboard()->setText(
        TestoColonnaScheda(m_griglia->colonnaScheda(), m_griglia->rigaScheda()));
    m_griglia->setFocus(Qt::OtherFocusReason);
}

void TFormpScheda::IncollanellaColonnaAttiva1Click()
{
    const int col = m_griglia->colonnaScheda();
    const int riga = m_griglia->rigaScheda();
    IncollaColonnaScheda(QApplication::clipboard()->text(), col, riga);
    dopoComando(col, riga);
}

// The chooser works on the active account, so the form's own account is saved first. The last
// target, s.copiaScheda, is restored so that the chooser opens on it. If the user confirms, the
// chosen account's number, single-sheet flag, month and year are copied into d and kept as the
// next starting target. The form's account is restored before TrasferisciRigheScheda runs, so the
// grid's own sheet stays active during the transfer.
void TFormpScheda::TrasferisciSuScheda(bool sposta, bool soloRiga)
{
    StatoScheda& s = statoScheda();
    const int col = m_griglia->colonnaScheda();
    const int riga = m_griglia->rigaScheda();
    TSaveContoAttivo propria;
    SalvaContoAttivo(propria);
    // The chooser starts on the last target chosen (the sheet itself the first time).
    RipristinaContoAttivo(s.copiaScheda);
    const QString verbo = sposta ? u"spostare"_s : u"copiare"_s;
    const bool scelta = ScegliScheda(u"Scheda su cui "_s + verbo + u" i dati"_s, true);
    SchedaDestinazione d;
    if (scelta) {
        const StatoContoAttivo& c = statoContoAttivo();
        d = {c.NumContoAttivo, c.SchedaUnicaOk, c.MeseAttivo, c.AnnoAttivo};
        SalvaContoAttivo(s.copiaScheda);
    }
    RipristinaContoAttivo(propria);
    if (scelta)
        (void)TrasferisciRigheScheda(d, sposta, soloRiga, riga);
    dopoComando(col, riga);
}

void TFormpScheda::Copiarigaattivasu1Click()
{
    TrasferisciSuScheda(false, true);
}

void TFormpScheda::Copiatuttelerighesu1Click()
{
    TrasferisciSuScheda(false, false);
}

void TFormpScheda::Spostarigaattivasu1Click()
{
    TrasferisciSuScheda(true, true);
}

void TFormpScheda::Spostatuttelerighesu1Click()
{
    TrasferisciSuScheda(true, false);
}

void TFormpScheda::Button_SaldoClick()
{
    const EsitoRiporto esito = RiportaSaldoGennaio();
    // When the carry-forward asks for it, the form closes with reject() and is not reloaded.
    if (esito.chiudi) {
        reject();
        return;
    }
    dopoComando(m_griglia->colonnaScheda(), m_griglia->rigaScheda());
}

void TFormpScheda::ToolButton12_DuplClick()
{
    const int riga = m_griglia->rigaScheda();
    DuplicaRigaScheda(riga);
    dopoComando(m_griglia->colonnaScheda(), riga);
}

void TFormpScheda::JvXPButton_suClick()
{
    const int col = m_griglia->colonnaScheda();
    // SpostaRigheScheda moves the number of rows set in m_righeDaSpostare and returns the row
    // where the cursor should land.
    dopoComando(col, SpostaRigheScheda(m_griglia->rigaScheda(), m_righeDaSpostare->value(), false));
}

void TFormpScheda::JvXPButton_giuClick()
{
    const int col = m_griglia->colonnaScheda();
    dopoComando(col, SpostaRigheScheda(m_griglia->rigaScheda(), m_righeDaSpostare->value(), true));
}

// The table opens with the current row's text as its default. When ApplicaRigaTabella reports a
// change, r is read after it, so the cursor target reflects the applied values. An amount sends
// the cursor to the day column of the next row, which cannot pass rowCount: row 5 of 5 stays 5.
// Otherwise an empty annotation sends it to the annotation column, and failing that to the entries
// or expenses column, depending on the code.
void TFormpScheda::ToolButton16Click()
{
    int riga = m_griglia->rigaScheda();
    int col = m_griglia->colonnaScheda();
    const QString predefinito = RigaTabellaScheda(riga);
    QString risultato;
    ApriTabellaConto(u"Tabella relativa al conto: "_s + statoContoAttivo().DesContoAttivo,
                     NomeFileTabellaConto(), predefinito, risultato);
    const EsitoRigaTabella esito = ApplicaRigaTabella(riga, risultato, predefinito);
    if (esito.cambiata) {
        const RigaScheda& r = statoScheda().griglia[static_cast<size_t>(riga)];
        if (esito.importo) {
            col = ColGiorno;
            riga = std::min(riga + 1, m_modello->rowCount());
        } else if (base::StringaVuota(r[ColAnnotazione])) {
            col = ColAnnotazione;
        } else {
            col = CodiceEntrata(r[ColCodice]) ? ColEntrate : ColUscite;
        }
    }
    dopoComando(col, riga);
}

void TFormpScheda::ToolButton3Click()
{
    StampaScheda(windowTitle());
    dopoComando(m_griglia->colonnaScheda(), m_griglia->rigaScheda());
}

void TFormpScheda::JvXPButton1Click()
{
    (void)RicevutaScheda(m_griglia->rigaScheda(), windowTitle(), this);
    m_griglia->setFocus(Qt::OtherFocusReason);
}

}  // namespace cashbook::ui
