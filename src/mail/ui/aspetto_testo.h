#pragma once

// How the letters editor shows what the printout leaves out or changes: hidden text dotted and
// grey, disabled text grey, links coloured and underlined. Only the screen changes; the
// document's formats, and so the files written, stay as they are.

#include <QSyntaxHighlighter>

class QTextEdit;

namespace mail::ui {

class AspettoTesto : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit AspettoTesto(QTextDocument* documento);

protected:
    void highlightBlock(const QString& testo) override;
};

/// A web address typed just before the caret becomes a link, and what is typed next is plain
/// text again. True when it did.
bool CollegaIndirizzoDigitato(QTextEdit* editor);

}  // namespace mail::ui
