#pragma once

// RTF read and written as the paragraphs, character and paragraph formats and pictures the
// program keeps.

#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

namespace platform {

enum class RtfScript { Normal, Super, Sub };

enum class RtfPictureKind { None, Png, Jpeg };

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
    QString font;  // font family; empty for the document's default font
    bool hasBackground = false;
    quint32 background = 0;
    RtfScript script = RtfScript::Normal;
    bool protect = false;
    bool disabled = false;
    bool hidden = false;
    // A picture run has the text U+FFFC, its file bytes and its shown size in twips.
    RtfPictureKind pictureKind = RtfPictureKind::None;
    QByteArray picture;
    int pictureWidth = 0;
    int pictureHeight = 0;

    bool sameFormat(const RtfRun& o) const
    {
        return bold == o.bold && italic == o.italic && underline == o.underline &&
               halfPoints == o.halfPoints && hasColor == o.hasColor &&
               (!hasColor || color == o.color) && link == o.link && font == o.font &&
               hasBackground == o.hasBackground && (!hasBackground || background == o.background) &&
               script == o.script && protect == o.protect && disabled == o.disabled &&
               hidden == o.hidden && pictureKind == RtfPictureKind::None &&
               o.pictureKind == RtfPictureKind::None;
    }
    bool operator==(const RtfRun& o) const
    {
        return text == o.text &&
               (sameFormat(o) ||
                (pictureKind != RtfPictureKind::None && pictureKind == o.pictureKind &&
                 picture == o.picture && pictureWidth == o.pictureWidth &&
                 pictureHeight == o.pictureHeight));
    }
};

enum class RtfAlign { Left, Center, Right, Justify };

/// Indents and spacing in twips; a line spacing of 0 is single, negative is exact, and with
/// lineMultiple it is in 240ths of a line.
struct RtfParagraph {
    RtfAlign align = RtfAlign::Left;
    std::vector<RtfRun> runs;
    int firstIndent = 0;
    int leftIndent = 0;
    int rightIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    int lineSpacing = 0;
    bool lineMultiple = false;
    bool bullet = false;
    /// An empty paragraph's own size and font, those of its mark (0 and empty: the
    /// document's); they give the blank line its height.
    int markHalfPoints = 0;
    QString markFont = {};
    bool operator==(const RtfParagraph& o) const = default;
};

/// A run with no font or size of its own shows the document's: defaultFont is the font
/// table's entry named by \deff (Arial when it names none), defaultHalfPoints a \fs given at
/// document level, before the first paragraph (0: none given, which RTF reads as 24).
struct RtfDocument {
    std::vector<RtfParagraph> paragraphs;
    QString defaultFont = QStringLiteral("Arial");
    int defaultHalfPoints = 0;
    bool operator==(const RtfDocument& o) const = default;
};

/// Turns a picture kept as a Windows metafile (WMF or EMF) into PNG bytes, empty when it
/// cannot; the shown size in twips comes in (0 when the RTF gives none) and may be set.
using RtfMetafileConverter = QByteArray (*)(QByteArrayView metafile, int& widthTwips,
                                            int& heightTwips);

/// Set by the layer that can draw: readRtf then keeps metafile pictures as PNG ones.
void setRtfMetafileConverter(RtfMetafileConverter converter);

/// Reads the paragraphs (alignment, indents, spacing, bullets), the character formats
/// (bold, italic, underline, font and size, text and background colour, super- and
/// subscript, protected, disabled, hidden), the document's default font and size and the
/// PNG and JPEG pictures (metafiles too, through the converter; an object as its shown result)
/// of an RTF text, with \'xx (in the document's ANSI code page) and \uN characters. A run in
/// the default font or size is read without it. Other pictures, tables of styles and other
/// destinations are skipped. A text that does not start with "{\rtf" is an error; one whose
/// groups do not close is an error too, with doc holding what was read before the end.
Result readRtf(QByteArrayView bytes, RtfDocument& doc);

/// The RTF text of doc: ANSI Windows-1252, the default font as font 0 and \deff0, the
/// default size (when given) at document level, every run in a group of its own without
/// the default font or size, characters outside the code page as \uN.
QByteArray writeRtf(const RtfDocument& doc);

/// A plain Windows-1252 text as a document: one paragraph a line (CR LF or LF), no styles.
RtfDocument rtfFromPlainText(QByteArrayView cp1252);

}  // namespace platform
