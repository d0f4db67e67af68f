/*
 * Connects a QTextEdit holding an e-mail body with the rest of the mail code. The box gets a
 * context menu whose entries enable themselves each time it opens. Numbered lines are removed
 * straight from the QTextDocument, and the body is loaded or saved through the platform RTF reader
 * and writer. Loading picks RTF or plain text from the input; saving always writes RTF source,
 * split into CP1252 lines.
 */
#include "mail/ui/corpo_email.h"

#include "base/traduzione.h"
#include "base/ui/testo_rtf.h"
#include "mail/dati_email.h"
#include "platform/rtf.h"
#include "platform/text_file.h"

#include <QAction>
#include <QMenu>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace mail::ui {

QMenu* MenuTagliaCopiaIncolla(QTextEdit* testo)
{
    auto* menu = new QMenu(testo);
    menu->setObjectName(u"PopupMenu_Corpo"_s);
    // Each entry calls the given QTextEdit slot on the box and carries an object name besides its
    // translated caption.
    const auto voce = [&](const QString& nome, const QString& didascalia, void (QTextEdit::*f)()) {
        QAction* a = menu->addAction(base::TraduciFrase(didascalia), testo, f);
        a->setObjectName(nome);
        return a;
    };
    QAction* taglia = voce(u"Cut2"_s, u"Taglia"_s, &QTextEdit::cut);
    QAction* copia = voce(u"Copy2"_s, u"Copia"_s, &QTextEdit::copy);
    QAction* incolla = voce(u"Paste2"_s, u"Incolla"_s, &QTextEdit::paste);
    // States are worked out each time the menu opens, so they follow the selection, the read-only
    // flag and the clipboard of that moment.
    QObject::connect(menu, &QMenu::aboutToShow, testo, [testo, taglia, copia, incolla] {
        const bool selezione = testo->textCursor().hasSelection();
        taglia->setEnabled(selezione && !testo->isReadOnly());
        copia->setEnabled(selezione);
        incolla->setEnabled(testo->canPaste());
    });
    testo->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area Qt gives the requested point in viewport coordinates, so the viewport maps
    // it to the screen.
    QObject::connect(
        testo, &QWidget::customContextMenuRequested, menu,
        [testo, menu](const QPoint& punto) { menu->popup(testo->viewport()->mapToGlobal(punto)); });
    return menu;
}

void TogliRigheDocumento(QTextDocument& documento, const QList<qsizetype>& righe)
{
    // The plain text maps one character to one document position.
    QTextCursor cursore(&documento);
    // Lines go from the highest number down, so a removal never shifts the lines still to go; the
    // starts are recomputed each pass because the text has changed. A number past the end is
    // skipped, and a repeated number removes the line that moved into that place.
    for (auto it = righe.crbegin(); it != righe.crend(); ++it) {
        const QString testo = documento.toPlainText();
        QList<qsizetype> inizi{0};
        for (qsizetype i = 0; i < testo.size(); ++i)
            if (testo[i] == u'\n')
                inizi.append(i + 1);
        const qsizetype riga = *it;
        if (riga >= inizi.size())
            continue;
        const bool ultima = riga + 1 == inizi.size();
        // The last line takes the break before it, any other the break after it.
        const qsizetype da = ultima && riga > 0 ? inizi[riga] - 1 : inizi[riga];
        const qsizetype a = ultima ? testo.size() : inizi[riga + 1];
        cursore.setPosition(int(da));
        cursore.setPosition(int(a), QTextCursor::KeepAnchor);
        cursore.removeSelectedText();
    }
}

void ImpostaCorpoEmail(QTextEdit& corpo, const QString& testo)
{
    platform::RtfDocument doc;
    // Only text that starts with the RTF header is parsed; if parsing fails, the source itself is
    // shown as plain text.
    if (testo.startsWith(u"{\\rtf"_s) && platform::readRtf(testo.toLatin1(), doc).ok)
        base::ui::fillTextDocument(doc, *corpo.document());
    else
        corpo.setPlainText(testo);
}

void CorpoEmailDaRighe(QTextEdit& corpo, const QStringList& righe)
{
    if (!CorpoRtf(righe)) {
        corpo.setPlainText(righe.join(u'\n'));
        return;
    }
    // The reader's result is not checked: whatever it put into doc is shown.
    platform::RtfDocument doc;
    (void)platform::readRtf(platform::joinCp1252Lines(righe), doc);
    base::ui::fillTextDocument(doc, *corpo.document());
}

QStringList RigheCorpoEmail(const QTextEdit& corpo)
{
    // Even a body typed as plain text is saved as RTF source.
    return platform::splitCp1252Lines(
        platform::writeRtf(base::ui::rtfFromTextDocument(*corpo.document())));
}

}  // namespace mail::ui
