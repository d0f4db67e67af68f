/*
 * Paints hidden, disabled and linked fragments of each text block with screen-only formats, and
 * turns a web address typed before the caret into an anchor. The highlighter reads each fragment's
 * own character properties and sets an overlay format through QSyntaxHighlighter. The
 * typed-address helper works on the editor's cursor and document directly.
 */
#include "mail/ui/aspetto_testo.h"

#include "base/ui/testo_rtf.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace mail::ui {

namespace {

const QColor Grigio(Qt::gray);
const QColor ColoreCollegamento(Qt::blue);

}  // namespace

AspettoTesto::AspettoTesto(QTextDocument* documento) : QSyntaxHighlighter(documento) {}

void AspettoTesto::highlightBlock(const QString&)
{
    // setFormat takes positions inside the block, so each fragment's document position is offset
    // by the block's start: a fragment at 120 in a block starting at 100 is painted from 20.
    const int inizio = currentBlock().position();
    for (auto it = currentBlock().begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        const QTextCharFormat cf = f.charFormat();
        QTextCharFormat aspetto;
        // Hidden wins over disabled and both over a link, so hidden link text shows only as
        // hidden.
        if (cf.boolProperty(base::ui::kHiddenProperty)) {
            aspetto.setForeground(Grigio);
            aspetto.setUnderlineStyle(QTextCharFormat::DotLine);
            aspetto.setUnderlineColor(Grigio);
        } else if (cf.boolProperty(base::ui::kDisabledProperty)) {
            aspetto.setForeground(Grigio);
        } else if (cf.isAnchor()) {
            aspetto.setForeground(ColoreCollegamento);
            aspetto.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        } else {
            // A fragment with none of the three marks keeps its own look.
            continue;
        }
        setFormat(f.position() - inizio, f.length(), aspetto);
    }
}

bool CollegaIndirizzoDigitato(QTextEdit* editor)
{
    QTextCursor c = editor->textCursor();
    if (c.hasSelection() || editor->isReadOnly())
        return false;
    const QString riga = c.block().text().left(c.positionInBlock());
    // lastIndexOf gives -1 when the line holds no whitespace, so adding 1 puts the word's start at
    // column 0.
    const qsizetype inizio = riga.lastIndexOf(QRegularExpression(u"\\s"_s)) + 1;
    const QString parola = riga.mid(inizio);
    const base::ui::IndirizzoWeb indirizzo = base::ui::indirizzoWeb(parola);
    if (indirizzo.lunghezza == 0)
        return false;
    QTextCursor link(editor->document());
    // The link starts at the word and covers only the length indirizzoWeb recognised, which can be
    // shorter than the word.
    link.setPosition(c.block().position() + int(inizio));
    link.setPosition(link.position() + int(indirizzo.lunghezza), QTextCursor::KeepAnchor);
    // Text that is already a link is left alone and reported as not linked.
    if (link.charFormat().isAnchor())
        return false;
    QTextCharFormat f;
    f.setAnchor(true);
    f.setAnchorHref(indirizzo.collegamento);
    link.mergeCharFormat(f);
    // What comes next is no part of the link.
    QTextCharFormat dopo = c.charFormat();
    dopo.setAnchor(false);
    dopo.clearProperty(QTextFormat::AnchorHref);
    editor->setCurrentCharFormat(dopo);
    return true;
}

}  // namespace mail::ui
