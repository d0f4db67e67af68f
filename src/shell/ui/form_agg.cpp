/*
 * Shows a text, or the lines of a text file, in a modal dialog whose memo can be read, printed,
 * copied to another file or edited. VisualizzaFileTesto builds the dialog, fills the memo with
 * caricaFile or impostaTesto, and only then calls impostaModo, which picks the visible buttons and
 * whether the memo accepts typing. After exec the memo goes back to the file only when writing was
 * allowed, the text came from a file and "OK" was pressed. Printing, "Salva con Nome" and the
 * write-back all read the memo through righe(), and printing and saving reach their dialogs
 * through the replaceable dialogoStampa and scegliFile members.
 */
#include "shell/ui/form_agg.h"

#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/traduzione.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/cursore_attesa.h"
#include "base/ui/entry_point.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "shell/avvio_programma.h"
#include "shell/righe_log.h"
#include "shell/ui/contratto_finestra.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace shell::ui {

namespace {

QString traduci(const QString& testo)
{
    return base::TraduciFrase(testo);
}

// Builds the button through base::ui::makeButton with the translated text; the tooltip is set only
// for a non-empty hint, so a caller that passes none gets no tooltip.
QPushButton* pulsante(QWidget* parent, const QString& nome, const QString& testo,
                      const QString& suggerimento = QString())
{
    QPushButton* p = base::ui::makeButton(parent, nome, traduci(testo));
    if (!suggerimento.isEmpty())
        p->setToolTip(traduci(suggerimento));
    return p;
}

}  // namespace

TFormAgg::TFormAgg(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormAgg"_s);
    setWindowTitle(base::AggiungiPrefissoTitolo(traduci(u"Aggiornamenti"_s)));
    // Adds a maximize button to the title bar and removes the context-help button.
    setWindowFlags((windowFlags() | Qt::WindowMaximizeButtonHint) &
                   ~Qt::WindowContextHelpButtonHint);

    m_memo1 = new QPlainTextEdit(this);
    m_memo1->setObjectName(u"Memo1"_s);
    // The Monospace style hint lets Qt fall back to some fixed-pitch family when "Courier New" is
    // missing, so columns in the text stay aligned.
    QFont courier(u"Courier New"_s);
    courier.setStyleHint(QFont::Monospace);
    courier.setPixelSize(12);
    m_memo1->setFont(courier);
    m_memo1->setReadOnly(true);
    m_memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    auto* panel1 = new PannelloPulsanti(this);
    panel1->setObjectName(u"Panel1"_s);
    m_bitBtn2Sav = pulsante(panel1, u"BitBtn2_Sav"_s, u"OK"_s);
    m_bitBtn2Sav->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    m_bitBtn4St = pulsante(panel1, u"BitBtn4_St"_s, u"Stampa"_s);
    m_buttonConNome =
        pulsante(panel1, u"Button_ConNome"_s, u"Salva con Nome"_s, u"Salva con Nome i dati "_s);
    m_buttonApriPdf =
        pulsante(panel1, u"Button_ApriPdf"_s, QString(), u"Apre la cartella di \"Scambio\""_s);
    m_buttonApriPdf->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    m_bitBtn1 = pulsante(panel1, u"BitBtn1"_s, u"Chiudi"_s);
    m_bitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    panel1->righe()->addWidget(m_bitBtn2Sav);
    panel1->righe()->addWidget(m_bitBtn4St);
    panel1->righe()->addWidget(m_buttonConNome);
    panel1->righe()->addWidget(m_buttonApriPdf);
    // The stretch pushes "Chiudi" to the right end, apart from the other buttons.
    panel1->righe()->addStretch(1);
    panel1->righe()->addWidget(m_bitBtn1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Stretch 1 gives the memo all extra height on resize; the button panel keeps its own.
    layout->addWidget(m_memo1, 1);
    layout->addWidget(panel1);
    resize(553, 422);

    m_contratto =
        new ContrattoFinestra(this, u"FormAgg"_s, ContrattoFinestra::Tipo::Ridimensionabile);
    m_contratto->centraAllaComparsa();

    // Default picker for "Salva con Nome", opened in the folder it is given; salvaConNome treats
    // an empty result as cancelled.
    scegliFile = [](const QString& cartella) {
        return ScegliFileStd(traduci(u"Salva "_s), QString(), cartella, u"txt"_s,
                             u"File testo|*.txt|Tutti *.*|*.*"_s, true);
    };

    // Default print dialog: modal over this window, offering printing to a file, and true only
    // when accepted, after which the printer holds the choices made in it.
    dialogoStampa = [this](QPrinter& stampante) {
        QPrintDialog dialogo(&stampante, this);
        dialogo.setOption(QAbstractPrintDialog::PrintToFile, true);
        return dialogo.exec() == QDialog::Accepted;
    };

    // m_confermato is set before accept() so confermato() reports it after exec; "Chiudi", Esc or
    // closing the window leave it false.
    connect(m_bitBtn2Sav, &QPushButton::clicked, this, [this] {
        m_confermato = true;
        accept();
    });
    connect(m_bitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_bitBtn4St, &QPushButton::clicked, this, &TFormAgg::stampa);
    connect(m_buttonConNome, &QPushButton::clicked, this, &TFormAgg::salvaConNome);
    connect(m_buttonApriPdf, &QPushButton::clicked, this,
            [] { EsploraCartella(base::cartelle().CartellaScambio); });
    // Starting mode until the opener calls impostaModo: read-only, wrapped, fixed-pitch font kept,
    // printing offered, saving buttons hidden.
    impostaModo(false, false, false, true, true);
}

TFormAgg::Lettura TFormAgg::caricaFile(const QString& file)
{
    // The given name goes through platform::findExistingPath; the path it returns is the one read,
    // tested for existence and named in the error.
    const QString percorso = platform::findExistingPath(file);
    QStringList righe;
    const platform::Result letto = platform::readTextLines(percorso, righe);
    if (letto.ok) {
        // Lines are joined with '\n', so each line read becomes one block of the memo and righe()
        // gives them back one by one.
        m_memo1->setPlainText(righe.join(u'\n'));
        return Lettura::Letto;
    }
    // The placeholder uses the window title, so the caption has to be set before this call, as
    // VisualizzaFileTesto does.
    m_memo1->setPlainText(u"<Vuoto> "_s + windowTitle());
    // A missing file is not reported; only a file that exists but fails to read gets an error
    // message.
    if (!QFileInfo::exists(percorso))
        return Lettura::Mancante;
    base::ErroreTrPiu(u"Lettura file "_s, percorso + u": "_s + letto.message);
    return Lettura::Illeggibile;
}

void TFormAgg::impostaTesto(const QString& testo)
{
    m_memo1->setPlainText(testo);
}

void TFormAgg::impostaModo(bool modificabile, bool daFile, bool senzaACapo, bool fisso, bool stampa)
{
    // With fisso false the memo takes the buttons' font in place of the fixed-pitch one; true
    // keeps the font the memo already has.
    if (!fisso)
        m_memo1->setFont(m_bitBtn4St->font());
    // The three saving buttons show only for editable text that comes from a file:
    // impostaModo(true, false, ...) gives an editable memo without them.
    const bool salva = modificabile && daFile;
    m_bitBtn2Sav->setVisible(salva);
    m_buttonConNome->setVisible(salva);
    m_buttonApriPdf->setVisible(salva);
    m_bitBtn4St->setVisible(stampa);
    // senzaACapo turns wrapping off and keeps a horizontal scroll bar always visible; otherwise
    // lines wrap at the memo's width and the bar comes only when needed.
    m_memo1->setLineWrapMode(senzaACapo ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    m_memo1->setHorizontalScrollBarPolicy(senzaACapo ? Qt::ScrollBarAlwaysOn
                                                     : Qt::ScrollBarAsNeeded);
    m_memo1->setReadOnly(!modificabile);
    // Focus goes to the memo so the keys scroll or edit it at once.
    m_memo1->setFocus();
}

QStringList TFormAgg::righe() const
{
    // One entry per text block, that is per line break in the memo, not per wrapped screen line;
    // an empty memo still has one block and gives one empty string.
    QStringList righe;
    for (QTextBlock b = m_memo1->document()->begin(); b.isValid(); b = b.next())
        righe.append(b.text());
    return righe;
}

void TFormAgg::stampa()
{
    QPrinter stampante;
    // A declined dialog prints nothing.
    if (!dialogoStampa(stampante))
        return;
    base::ui::CursoreAttesa attesa;
    QFont carattere = m_memo1->font();
    // The memo's font keeps its family, but its point size comes from the CarattereStampa setting.
    carattere.setPointSize(base::impostazioni().CarattereStampa);
    QPainter pittore;
    // If painting on the printer cannot start, an error naming the window is shown and nothing is
    // printed.
    if (!pittore.begin(&stampante)) {
        base::MostraErrore(traduci(u"Stampa non riuscita: "_s) + windowTitle());
        return;
    }
    // Binding the font to the printer as paint device makes metrics and layout use the printer's
    // resolution, not the screen's.
    pittore.setFont(QFont(carattere, &stampante));
    const QFontMetrics metriche = pittore.fontMetrics();
    // The paintable part of the page in printer pixels; its width is the wrap width and its height
    // decides page breaks.
    const QRect pagina = stampante.pageLayout().paintRectPixels(stampante.resolution());
    QTextOption opzione;
    // Wraps at word boundaries, and inside a word only when the word alone is wider than the page.
    opzione.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    int y = 0;
    // A memo line wider than the page goes on in the next printed lines, never cut at its edge.
    for (const QString& riga : righe()) {
        QTextLayout disposizione(riga, pittore.font(), &stampante);
        disposizione.setTextOption(opzione);
        disposizione.beginLayout();
        for (QTextLine l = disposizione.createLine(); l.isValid(); l = disposizione.createLine())
            l.setLineWidth(pagina.width());
        disposizione.endLayout();
        for (int i = 0; i < disposizione.lineCount(); ++i) {
            // A new page starts when the next line would pass the bottom, except at the top of a
            // page, so a line taller than a whole page still prints once instead of starting page
            // after page. With page height 1000, line height 18 and spacing 20, a line at y 980
            // fits (998), and the next, at y 1000, goes to a new page.
            if (y + metriche.height() > pagina.height() && y > 0) {
                stampante.newPage();
                y = 0;
            }
            const QTextLine linea = disposizione.lineAt(i);
            // linea.y() is the line's offset inside its own layout; subtracting it puts each
            // wrapped line at y on the page.
            linea.draw(&pittore, QPointF(0, y - linea.y()));
            y += metriche.lineSpacing();
        }
    }
    pittore.end();
}

void TFormAgg::salvaConNome()
{
    // The picker opens in the folder base::CartellaScambioEspansa() gives.
    QString file = scegliFile(base::CartellaScambioEspansa());
    if (file.isEmpty())
        return;
    // The name gets the "txt" extension through base::AggiungiEstensione before the overwrite
    // question, so the question concerns the file that will really be written.
    file = base::AggiungiEstensione(file, u"txt"_s);
    if (!base::ConfermaRiscrittura(file))
        return;
    // The memo lines are written as shown, without the RigheTestoDaSalvare step that the
    // write-back on "OK" applies.
    if (!platform::writeTextLines(file, righe()).ok)
        base::ErroreTrPiu(u"Scrittura non riuscita: "_s, file);
}

bool VisualizzaFileTesto(const QString& titolo, const QString& testo, bool modificabile,
                         bool daFile, bool senzaACapo, bool fisso, bool stampa)
{
    // The dialog runs inside base::ui::entryPoint, with false as second argument, the same value
    // an unconfirmed dialog returns.
    return base::ui::entryPoint(
        [&] {
            TFormAgg finestra(QApplication::activeWindow());
            // The caption is set before caricaFile because a failed read puts it into the
            // placeholder.
            finestra.setWindowTitle(base::AggiungiPrefissoTitolo(titolo));
            // A local copy of modificabile, so an unreadable file can be made read-only here
            // without changing the caller's flag.
            bool scrivibile = modificabile;
            if (daFile) {
                // With daFile, testo is the file name; otherwise it is the text itself, shown as
                // given.
                switch (finestra.caricaFile(testo)) {
                    case TFormAgg::Lettura::Letto:
                        break;
                    case TFormAgg::Lettura::Mancante:
                        // What is typed becomes the file: the placeholder is no line of it.
                        if (modificabile)
                            finestra.impostaTesto(QString());
                        break;
                    case TFormAgg::Lettura::Illeggibile:
                        // Shown only: "OK" would write the placeholder over the file.
                        scrivibile = false;
                        break;
                }
            } else {
                finestra.impostaTesto(testo);
            }
            finestra.impostaModo(scrivibile, daFile, senzaACapo, fisso, stampa);
            finestra.exec();
            if (scrivibile && daFile && finestra.confermato()) {
                // The path is resolved again with findExistingPath, as caricaFile did, so the file
                // written back is the one that was read.
                const QString file = platform::findExistingPath(testo);
                // The old file stays as it was when the new one cannot be written.
                if (!platform::writeTextLines(file, RigheTestoDaSalvare(finestra.righe())).ok)
                    base::ErroreTrPiu(u"Scrittura non riuscita: "_s, file);
            }
            // True after "OK" even when the write-back failed; the failure is only reported by the
            // message.
            return finestra.confermato();
        },
        false);
}

}  // namespace shell::ui
