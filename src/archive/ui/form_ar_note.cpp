/*
 * Edits or shows an archive element's note in a plain-text window. ApriNote reads the note with
 * LeggiNota and, for a note, may append testoAggiunto; a note of kind 1, 2 or 3 is written at
 * once, otherwise TFormArNote opens. After the window closes, its lines and zoom are taken, and
 * ScriviNota writes only when the user saved and the note was read whole. A warning shows the text
 * read-only with only Chiudi; a note offers saving, exchange through a file, printing, phrase
 * insertion and zoom. The zoom persists across windows in statoArNote.
 */
#include "archive/ui/form_ar_note.h"

#include "archive/archivio.h"
#include "archive/note.h"
#include "base/domanda.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "report/tabella.h"
#include "shell/ui/contratto_finestra.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace archive::ui {

using namespace Qt::StringLiterals;

// Returns one StatoArNote for the process; the StateReset made on the first call clears it by
// assigning a default value through this same function.
StatoArNote& statoArNote()
{
    static const platform::StateReset reset{[] { statoArNote() = {}; }};
    static StatoArNote stato;
    return stato;
}

QString TabellaFrasiNote(const RecArchivio& arc)
{
    // Built from NUMARCH in 3 fixed digits plus the company suffix, so each archive has its own
    // phrase table.
    return u"TabNote_"_s + base::InteroInCifreFisse(arc.NUMARCH, 3) + base::SuffissoAzienda();
}

QString FileAppuntiNote()
{
    // The single exchange file that Copia in writes and Incolla da reads, so a note copied in one
    // window can be pasted in another.
    return base::PercorsoScambio(u"App_Note.tmp"_s);
}

// A zoom of 0 or less starts at 100 percent.
TFormArNote::TFormArNote(const QString& titolo, const QStringList& righe, bool avviso, int zoom,
                         QWidget* parent)
    : QDialog(parent), m_titolo(titolo), m_avviso(avviso), m_zoom(zoom > 0 ? zoom : 100)
{
    setObjectName(u"FormArNote"_s);
    setWindowTitle(titolo);
    new shell::ui::ContrattoFinestra(this, u"FormArNote"_s,
                                     shell::ui::ContrattoFinestra::Tipo::Fissa);
    auto* colonna = new QVBoxLayout(this);
    m_NuovoRichEdit = new QPlainTextEdit(this);
    m_NuovoRichEdit->setObjectName(u"NuovoRichEdit"_s);
    m_NuovoRichEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_NuovoRichEdit->setPlainText(righe.join(u'\n'));
    m_NuovoRichEdit->setReadOnly(avviso);
    // The starting point size that every zoom percentage scales; it is -1 when the font is sized
    // in pixels, and applicaZoom then does nothing.
    m_puntiBase = m_NuovoRichEdit->font().pointSize();
    colonna->addWidget(m_NuovoRichEdit, 1);

    auto* pannello = new shell::ui::PannelloPulsanti(this);
    colonna->addWidget(pannello);
    QHBoxLayout* riga = pannello->righe();
    m_Label1 = new QLabel(u"A V V I S O"_s, this);
    m_Label1->setObjectName(u"Label1"_s);
    m_Label2 = new QLabel(u"A V V I S O"_s, this);
    m_Label2->setObjectName(u"Label2"_s);
    m_BitBtn3 = base::ui::makeButton(this, u"BitBtn3"_s, u"Copia in"_s);
    m_BitBtn3->setToolTip(u"Copia in Appunti"_s);
    m_BitBtn4 = base::ui::makeButton(this, u"BitBtn4"_s, u"Incolla da"_s);
    m_BitBtn4->setToolTip(u"Incolla da Appunti"_s);
    m_BitBtn5 = base::ui::makeButton(this, u"BitBtn5"_s, u"Stampa"_s);
    m_BitBtn5->setToolTip(u"Stampa le Note"_s);
    m_SpeedButton2 = base::ui::makeButton(this, u"SpeedButton2"_s, u"..."_s);
    m_SpeedButton2->setToolTip(u"Visualizza la tabella con delle frasi di default"_s);
    m_SpeedButton2->setEnabled(false);
    m_Button_Ingr = base::ui::makeButton(this, u"Button_Ingr"_s, u"Zoom +"_s);
    m_Button_Ridc = base::ui::makeButton(this, u"Button_Ridc"_s, u"Zoom -"_s);
    const base::ui::OkCancelButtons ok = base::ui::makeOkCancel(
        this, {.okName = u"BitBtn1"_s, .cancelName = u"BitBtn2"_s, .okText = u"&OK"_s});
    m_BitBtn1 = ok.ok;
    m_BitBtn2 = ok.cancel;
    m_BitBtn1->setToolTip(u"Salva le Note ed esce"_s);
    m_BitBtn2->setToolTip(u"Esce senza salvare le Note"_s);
    // OK is made last but sits first in the row.
    QWidget::setTabOrder(m_NuovoRichEdit, m_BitBtn1);

    // The note's own buttons: all hidden for a warning, all shown otherwise.
    const std::initializer_list<QWidget*> pulsantiNota{
        m_BitBtn1, m_BitBtn3, m_BitBtn4, m_BitBtn5, m_SpeedButton2, m_Button_Ingr, m_Button_Ridc};
    // A warning: equal stretches centre "Chiudi" and each label between it and its edge.
    if (avviso)
        riga->addStretch(1);
    riga->addWidget(m_Label1);
    if (avviso)
        riga->addStretch(1);
    for (QWidget* w : pulsantiNota)
        riga->addWidget(w);
    if (!avviso)
        riga->addStretch(1);
    riga->addWidget(m_BitBtn2);
    riga->addStretch(1);
    riga->addWidget(m_Label2);
    if (avviso)
        riga->addStretch(1);
    for (QLabel* l : {m_Label1, m_Label2}) {
        l->setAlignment(Qt::AlignCenter);
        l->hide();
    }
    // Both modes open as wide as the note's full button row, so a warning keeps its caption.
    resize(sizeHint());
    m_Label1->setVisible(avviso);
    m_Label2->setVisible(avviso);
    for (QWidget* w : pulsantiNota)
        w->setVisible(!avviso);
    if (avviso) {
        m_BitBtn2->setText(u"Chiudi"_s);
        m_BitBtn2->setFocus();
    }
    applicaZoom();

    // Connected only after the text was set, so loading does not mark the note modified; a
    // read-only warning is never marked.
    connect(m_NuovoRichEdit, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_NuovoRichEdit->isReadOnly())
            impostaModificato(true);
    });
    // OK sets saved and confirmed and clears the modified flag before closing, so closeEvent
    // neither asks nor rejects.
    connect(m_BitBtn1, &QPushButton::clicked, this, [this] {
        m_salvato = true;
        m_confermato = true;
        impostaModificato(false);
        close();
    });
    connect(m_BitBtn2, &QPushButton::clicked, this, &QWidget::close);
    connect(m_BitBtn3, &QPushButton::clicked, this, &TFormArNote::BitBtn3Click);
    connect(m_BitBtn4, &QPushButton::clicked, this, &TFormArNote::BitBtn4Click);
    connect(m_BitBtn5, &QPushButton::clicked, this, &TFormArNote::BitBtn5Click);
    connect(m_SpeedButton2, &QPushButton::clicked, this, &TFormArNote::SpeedButton2Click);
    connect(m_Button_Ingr, &QPushButton::clicked, this, [this] {
        m_zoom += 20;
        applicaZoom();
    });
    // Zoom steps by 20 and shrinks only while above 40: 100 goes to 80, 60, 40, then stays.
    connect(m_Button_Ridc, &QPushButton::clicked, this, [this] {
        if (m_zoom > 40)
            m_zoom -= 20;
        applicaZoom();
    });
}

QStringList TFormArNote::righe() const
{
    const QString testo = m_NuovoRichEdit->toPlainText();
    // Empty text gives no lines rather than one empty line.
    return testo.isEmpty() ? QStringList() : testo.split(u'\n');
}

void TFormArNote::impostaTabellaFrasi(const QString& tabella)
{
    m_tabellaFrasi = tabella;
    // The phrase button is enabled only when a table is named.
    m_SpeedButton2->setEnabled(!tabella.isEmpty());
}

void TFormArNote::stampaSu(QPrinter& stampante)
{
    stampante.setDocName(u"Stampa"_s);
    m_NuovoRichEdit->document()->print(&stampante);
    // Only a printer left in the error state is reported.
    if (stampante.printerState() == QPrinter::Error)
        base::ErroreTr(u"Durante la stampa"_s);
}

void TFormArNote::BitBtn3Click()
{
    // Saves the current lines to the exchange file; a failed write is reported with its location.
    const platform::Result esito = platform::writeTextLines(FileAppuntiNote(), righe());
    if (!esito)
        base::ErroreTrPiu(u"Scrittura non riuscita: "_s, esito.location);
}

void TFormArNote::BitBtn4Click()
{
    const QString file = FileAppuntiNote();
    // No exchange file: nothing happens and no message is shown.
    if (!QFile::exists(file))
        return;
    QStringList letto;
    const platform::Result esito = platform::readTextLines(file, letto);
    if (!esito) {
        base::ErroreTrPiu(u"Lettura non riuscita: "_s, esito.location);
        return;
    }
    // An empty exchange file would empty the note: it stays, and the user is told why.
    if (base::StringaVuota(letto.join(QString()))) {
        base::ErroreTrPiuTr(u"Il file "_s, file, u" è vuoto"_s);
        return;
    }
    m_NuovoRichEdit->setPlainText(letto.join(u'\n'));
}

void TFormArNote::BitBtn5Click()
{
    QPrinter stampante;
    QPrintDialog dialogo(&stampante, this);
    dialogo.setObjectName(u"PrintDialog1"_s);
    // The dialog also offers printing to a file.
    dialogo.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (dialogo.exec() == QDialog::Accepted)
        stampaSu(stampante);
}

void TFormArNote::SpeedButton2Click()
{
    if (m_tabellaFrasi.isEmpty())
        return;
    QString frase = report::ScegliValoreTabLoc(u"Annotazioni"_s, QString(), m_tabellaFrasi,
                                               QString(), false, true, true, -1);
    if (!report::statoTabella().ValoreTabellaSceltoOk || base::StringaVuota(frase))
        return;
    // The macro service is optional; without it the phrase goes in unchanged, with a space on each
    // side.
    if (const auto& macro = report::serviziTabella().SostituisciMacroDoc)
        frase = macro(frase);
    // Straight at the caret: what the user has copied stays on the clipboard.
    m_NuovoRichEdit->insertPlainText(u' ' + frase + u' ');
}

void TFormArNote::closeEvent(QCloseEvent* event)
{
    // Asks only for an edited note that OK has not confirmed. Sì counts as saved, No closes
    // without saving, and any other answer keeps the window open.
    if (!m_avviso && m_modificato && !m_confermato) {
        switch (base::ChiediSalvaModifiche()) {
            case base::RispostaSi:
                m_salvato = true;
                break;
            case base::RispostaNo:
                break;
            default:
                event->ignore();
                return;
        }
    }
    event->accept();
    // exec's result follows m_salvato.
    done(m_salvato ? QDialog::Accepted : QDialog::Rejected);
}

void TFormArNote::reject()
{
    // Escape and other rejects go through close, so the save question is asked there too.
    close();
}

void TFormArNote::impostaModificato(bool modificato)
{
    // While there are unsaved changes the editor's background takes the tooltip colour and the
    // title gets " [Modificato]".
    m_modificato = modificato;
    QPalette p = m_NuovoRichEdit->palette();
    p.setColor(QPalette::Base, modificato ? palette().color(QPalette::ToolTipBase)
                                          : palette().color(QPalette::Base));
    m_NuovoRichEdit->setPalette(p);
    setWindowTitle(modificato ? m_titolo + u" [Modificato]"_s : m_titolo);
}

void TFormArNote::applicaZoom()
{
    if (m_puntiBase <= 0)
        return;
    QFont f = m_NuovoRichEdit->font();
    // A base of 10 points at 120% gives 12; the result is at least 1 point.
    f.setPointSize(std::max(1, m_puntiBase * m_zoom / 100));
    m_NuovoRichEdit->setFont(f);
}

bool ApriNote(const QString& descrizione, const QString& testoCampo, const QString& testoAggiunto,
              bool avviso, int tipo, std::int32_t n, const RecArchivio* arc, QString* notaRiassunto)
{
    return base::ui::entryPoint(
        [&] {
            // Set first, so every early return leaves notaRiassunto as the field's text.
            if (notaRiassunto)
                *notaRiassunto = testoCampo;
            if (!arc)
                return false;
            if (avviso) {
                const QString testo = TestoAvvisoNota(testoCampo);
                // TpVisMessNote chooses how a warning shows: 0 not at all, 2 and 3 as messages,
                // any other value in the note window.
                switch (arc->DAT.TpVisMessNote) {
                    case 0:
                        return false;
                    case 2:
                        base::MostraMessaggio(testo);
                        return false;
                    case 3:
                        base::MessaggioOk(u"Avviso"_s, testo, false);
                        return false;
                    default:
                        break;
                }
            }
            const NotaLetta letta = LeggiNota(*arc, n);
            // A note read only in part (already said) is never written back: the rest would
            // be lost. A warning still shows the lines read, for reading only.
            if (!letta.esito && !avviso)
                return false;
            QStringList righe = letta.righe;
            if (!avviso)
                righe = AggiungiTestoNota(righe, testoAggiunto, tipo);
            bool salvato = false;
            // A note of kind 1, 2 or 3 skips the window: the text with testoAggiunto appended is
            // saved as it is.
            if (!avviso && (tipo == 1 || tipo == 2 || tipo == 3)) {
                salvato = true;
            } else {
                StatoArNote& stato = statoArNote();
                TFormArNote finestra(
                    base::statoRoutineVarie().PrefissoTitoli + u"Note di : "_s + descrizione, righe,
                    avviso, stato.zoom, QApplication::activeWindow());
                finestra.impostaTabellaFrasi(TabellaFrasiNote(*arc));
                finestra.exec();
                // The zoom is remembered for the next window even when nothing is saved.
                stato.zoom = finestra.zoom();
                salvato = finestra.salvato();
                righe = finestra.righe();
            }
            // Nothing is written unless it was saved and the note was read whole.
            if (!salvato || !letta.esito)
                return false;
            QString riassunto;
            if (!ScriviNota(*arc, n, righe, riassunto))
                return false;
            // ScriviNota returns a summary, which is trimmed into notaRiassunto only after a
            // successful write.
            if (notaRiassunto)
                *notaRiassunto = riassunto.trimmed();
            return true;
        },
        false, u"ApriNote"_s);
}

}  // namespace archive::ui
