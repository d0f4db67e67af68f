#pragma once

// RTF read and written as the paragraphs, character formats and alignment the program keeps.

#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

namespace platform {

/// A piece of text with one character format. Colours are 0x00BBGGRR.
struct RtfRun {
    QString text;  // '\t' for a tab, U+2028 for a line break inside the paragraph
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int halfPoints = 0;  // font size in half points; 0 the reader's default
    bool hasColor = false;
    quint32 color = 0;
    QString link;  // target of a HYPERLINK field, else empty

    bool sameFormat(const RtfRun& o) const
    {
        return bold == o.bold && italic == o.italic && underline == o.underline &&
               halfPoints == o.halfPoints && hasColor == o.hasColor &&
               (!hasColor || color == o.color) && link == o.link;
    }
    bool operator==(const RtfRun& o) const { return text == o.text && sameFormat(o); }
};

enum class RtfAlign { Left, Center, Right, Justify };

struct RtfParagraph {
    RtfAlign align = RtfAlign::Left;
    std::vector<RtfRun> runs;
    bool operator==(const RtfParagraph& o) const = default;
};

struct RtfDocument {
    std::vector<RtfParagraph> paragraphs;
    bool operator==(const RtfDocument& o) const = default;
};

/// Reads the paragraphs, bold/italic/underline, font size, colour and alignment of an
/// RTF text, with \'xx (in the document's ANSI code page) and \uN characters. Pictures,
/// tables of styles and other destinations are skipped. A text that does not start
/// with "{\rtf" is an error; one whose groups do not close is an error too, with doc
/// holding what was read before the end.
Result readRtf(QByteArrayView bytes, RtfDocument& doc);

/// The RTF text of doc: ANSI Windows-1252, every run in a group of its own, characters
/// outside the code page as \uN.
QByteArray writeRtf(const RtfDocument& doc);

/// A plain Windows-1252 text as a document: one paragraph a line (CR LF or LF), no styles.
RtfDocument rtfFromPlainText(QByteArrayView cp1252);

}  // namespace platform
