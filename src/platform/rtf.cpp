/*
 * Reads RTF bytes into an RtfDocument of paragraphs and formatted runs, writes such a document
 * back out as RTF, and turns CP1252 plain text into one paragraph per line. Reader makes a single
 * pass over the bytes. Each '{' pushes a copy of the current State and each '}' restores it, so
 * formatting set inside a group ends with the group. Control words change that State or switch its
 * destination, and plain characters are routed by destination into runs, the field instruction,
 * the font table or the colour table. Metafile pictures are kept only when a converter has been
 * set through setRtfMetafileConverter. writeRtf first collects the fonts and colours the runs use
 * into tables, then writes the paragraphs.
 */
#include "platform/rtf.h"

#include "platform/cp1252.h"
#include "platform/state_reset.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// Stands for \line inside a paragraph's text, and escapeText writes it back as \line.
constexpr QChar kLineBreak(0x2028);

// Where plain characters go: Skip drops everything, Numbering only watches for the bullet word,
// and Picture collects hex digits.
enum class Dest { Text, Skip, FontTable, ColorTable, FieldInst, Numbering, Picture };

// The formatting in force at one group depth, copied onto Reader's stack on '{' and restored on
// '}'.
struct State {
    Dest dest = Dest::Text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int halfPoints = 0;
    int colorIndex = -1;
    int backgroundIndex = -1;
    int fontIndex = -1;
    RtfScript script = RtfScript::Normal;
    bool protect = false;
    bool disabled = false;
    bool hidden = false;
    int uc = 1;
    RtfParagraph para;  // the paragraph properties only, never runs
    QString link;
    // Once this is set on the \field group, a \fldrslt group opened inside it copies it into link.
    QString fieldLink;  // set on a \field group once its instruction is read
};

// Used for \pard: every paragraph property returns to its default.
void resetParagraph(RtfParagraph& p)
{
    p = RtfParagraph{};
}

// Used for \plain: dest, uc, para and link are left alone, so a \plain inside a hyperlink result
// still keeps the link.
void resetCharacter(State& s)
{
    s.bold = s.italic = s.underline = false;
    s.halfPoints = 0;
    s.colorIndex = s.backgroundIndex = s.fontIndex = -1;
    s.script = RtfScript::Normal;
    s.protect = s.disabled = s.hidden = false;
}

// Lowercase digits for the hex dump of picture bytes in writeRtf.
constexpr char kHex[] = "0123456789abcdef";

// A function-local slot for the converter, where null means metafile pictures are dropped; on
// first use it also hands StateReset a callback that sets the slot back to null.
RtfMetafileConverter& metafileConverter()
{
    static const platform::StateReset reset{[] { metafileConverter() = nullptr; }};
    static RtfMetafileConverter converter = nullptr;
    return converter;
}

// Destinations whose text is never shown; an object shows its result, often a metafile.
bool isSkippedDestination(QByteArrayView w)
{
    // A linear scan over the names; a match turns the whole group into Skip. pntext and listtext
    // are listed so the bullet text that writeRtf emits is not read back as body text.
    static const std::array<QByteArrayView, 29> names = {"stylesheet",   "info",
                                                         "mmathPr",      "objdata",
                                                         "header",       "footer",
                                                         "headerl",      "headerr",
                                                         "headerf",      "footerl",
                                                         "footerr",      "footerf",
                                                         "listtable",    "listoverridetable",
                                                         "revtbl",       "rsidtbl",
                                                         "nonshppict",   "footnote",
                                                         "annotation",   "xmlnstbl",
                                                         "themedata",    "colorschememapping",
                                                         "latentstyles", "datastore",
                                                         "filetbl",      "pgdsctbl",
                                                         "generator",    "pntext",
                                                         "listtext"};
    for (QByteArrayView n : names) {
        if (n == w)
            return true;
    }
    return false;
}

class Reader {
public:
    explicit Reader(QByteArrayView bytes) : m_in(bytes) {}

    // The input must start with "{\rtf" or nothing is parsed and doc is left untouched. The loop
    // stops when the outermost group closes, and anything after that is ignored.
    Result run(RtfDocument& doc)
    {
        if (!m_in.startsWith("{\\rtf"))
            return Result::failure(u"Testo RTF non valido"_s, u"byte 0"_s);
        qsizetype depth = 0;
        while (m_pos < m_in.size()) {
            const char c = m_in[m_pos];
            if (c == '{') {
                ++m_pos;
                ++depth;
                m_stack.push_back(m_state);
                m_skipChars = 0;
                m_ignorable = false;
            } else if (c == '}') {
                ++m_pos;
                // The outermost '}' breaks before closeGroup, so the stack keeps the one state
                // pushed for it.
                if (--depth == 0)
                    break;
                closeGroup();
            } else if (c == '\\') {
                controlWord();
            } else if (c == '\r' || c == '\n') {
                ++m_pos;
            } else if (m_state.dest == Dest::Picture) {
                ++m_pos;
                pictureChar(c);
            } else {
                ++m_pos;
                // ASCII passes through as is, and higher bytes are decoded with the current
                // \ansicpg code page.
                character(QChar(char16_t(uchar(c) < 0x80 ? uchar(c) : decodeByte(uchar(c)))));
            }
        }
        // Text after the last \par still becomes a final paragraph, but no empty paragraph is
        // added at the end.
        if (!m_paragraph.runs.empty())
            pushParagraph();
        // The default font is set only when the \deff number names a table entry with a non-empty
        // name.
        if (const auto it = m_fonts.find(m_defaultFont);
            it != m_fonts.end() && !it->second.isEmpty())
            m_doc.defaultFont = it->second;
        // doc is filled before the depth check, so an unclosed group still yields everything read,
        // together with a failure located at the end of the input.
        m_doc.defaultHalfPoints = m_docHalfPoints;
        doc = std::move(m_doc);
        if (depth != 0)
            return Result::failure(u"Gruppo RTF non chiuso"_s,
                                   u"byte "_s + QString::number(m_in.size()));
        return Result::success();
    }

private:
    // Code page 1252, or 0, uses decodeCp1252. Any other code page builds a decoder named
    // "windows-" plus the number, falls back to CP1252 when no such decoder exists, and gives '?'
    // when the single byte decodes to nothing.
    char16_t decodeByte(uchar b)
    {
        if (m_codePage == 1252 || m_codePage == 0)
            return decodeCp1252(QByteArrayView(reinterpret_cast<const char*>(&b), 1))
                .at(0)
                .unicode();
        QStringDecoder dec(QByteArray("windows-" + QByteArray::number(m_codePage)).constData());
        if (!dec.isValid())
            return decodeCp1252(QByteArrayView(reinterpret_cast<const char*>(&b), 1))
                .at(0)
                .unicode();
        const QString s = dec.decode(QByteArrayView(reinterpret_cast<const char*>(&b), 1));
        return s.isEmpty() ? u'?' : s.at(0).unicode();
    }

    // Restores the outer state, then finishes the destination that just ended. It does this only
    // when the outer group is not the same destination, so a subgroup inside a field instruction
    // or table does not end it early.
    void closeGroup()
    {
        const State inner = m_state;
        m_state = m_stack.back();
        m_stack.pop_back();
        m_skipChars = 0;
        if (inner.dest == Dest::FieldInst && m_state.dest != Dest::FieldInst) {
            // Stored on the restored \field group's state, so the \fldrslt group that follows
            // inherits it on its '{'.
            m_state.fieldLink = hyperlinkTarget(m_fieldInst);
            m_fieldInst.clear();
        } else if (inner.dest == Dest::ColorTable && m_state.dest != Dest::ColorTable) {
            // A table not ended by ';' keeps its last entry.
            if (m_colorSet)
                endColor();
        } else if (inner.dest == Dest::Numbering && m_state.dest != Dest::Numbering) {
            // The numbering of the paragraph outlives its group.
            if (m_bulletSeen)
                m_state.para.bullet = true;
            m_bulletSeen = false;
        } else if (inner.dest == Dest::Picture && m_state.dest != Dest::Picture) {
            // Passes the inner state, so the picture run takes the formatting that was in force
            // inside the \pict group.
            endPicture(inner);
        }
    }

    // PNG and JPEG bytes are kept as they are. A metafile is kept only when a converter is set,
    // and every other kind is dropped, as is any picture whose enclosing group is not body text.
    void endPicture(const State& inner)
    {
        QByteArray bytes = std::move(m_pictBytes);
        m_pictBytes.clear();
        const bool metafile =
            m_pictKind == RtfPictureKind::None && m_pictMetafile && metafileConverter();
        if ((m_pictKind == RtfPictureKind::None && !metafile) || m_state.dest != Dest::Text)
            return;
        // An odd trailing digit becomes the high nibble of a last byte, so "abc" gives 0xab then
        // 0xc0.
        if (m_pictNibble >= 0)
            bytes += char(m_pictNibble << 4);
        m_pictNibble = -1;
        if (bytes.isEmpty())
            return;
        RtfRun run = makeRun(inner);
        run.text = QString(QChar(0xFFFC));
        run.pictureKind = m_pictKind;
        // Sizes are in twips. The goal is used when given, otherwise \picw is taken as pixels of
        // 15 twips each, so picw 100 gives 1500.
        run.pictureWidth = m_pictWidthGoal > 0 ? m_pictWidthGoal : m_pictWidth * 15;
        run.pictureHeight = m_pictHeightGoal > 0 ? m_pictHeightGoal : m_pictHeight * 15;
        if (metafile) {
            // A metafile's \picw and \pich are hundredths of a millimetre.
            if (m_pictWidthGoal <= 0 || m_pictHeightGoal <= 0) {
                // Both sizes are recomputed when either goal is missing; for example, picw 2540
                // gives 2540 × 1440 / 2540 = 1440 twips.
                run.pictureWidth = int(qint64(m_pictWidth) * 1440 / 2540);
                run.pictureHeight = int(qint64(m_pictHeight) * 1440 / 2540);
            }
            // The converter gets the metafile bytes and the size in twips; an empty result drops
            // the picture, and otherwise its bytes are stored as PNG.
            bytes = metafileConverter()(bytes, run.pictureWidth, run.pictureHeight);
            if (bytes.isEmpty())
                return;
            run.pictureKind = RtfPictureKind::Png;
        }
        run.picture = std::move(bytes);
        // A picture run never carries a hyperlink, even inside a field result.
        run.link.clear();
        m_paragraph.runs.push_back(std::move(run));
    }

    // Spaces and any other non-hex characters are ignored, and each two digits make one byte, high
    // nibble first.
    void pictureChar(char c)
    {
        int v = -1;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        if (v < 0)
            return;
        if (m_pictNibble < 0) {
            m_pictNibble = v;
        } else {
            m_pictBytes += char((m_pictNibble << 4) | v);
            m_pictNibble = -1;
        }
    }

    // Anything other than a HYPERLINK instruction gives no link. `HYPERLINK "a b" \o "c"` gives "a
    // b", an unquoted `HYPERLINK x \l y` gives "x", and a quote left open gives the rest of the
    // text; mid(9) skips the keyword's nine letters.
    static QString hyperlinkTarget(const QString& inst)
    {
        const QString t = inst.trimmed();
        if (!t.startsWith(u"HYPERLINK"_s, Qt::CaseInsensitive))
            return {};
        QString rest = t.mid(9).trimmed();
        if (rest.startsWith(u'"')) {
            const qsizetype end = rest.indexOf(u'"', 1);
            return end > 0 ? rest.mid(1, end - 1) : rest.mid(1);
        }
        return rest.section(u' ', 0, 0);
    }

    // Packs the entry as red | green << 8 | blue << 16, so \red255\green128\blue0 gives 0x0080FF.
    // An entry with no colour words, like the empty first one in "{\colortbl ;", is stored as
    // nullopt, and an index that reaches it gives no colour.
    void endColor()
    {
        m_colors.push_back(m_colorSet
                               ? std::optional<quint32>(m_red | (m_green << 8) | (m_blue << 16))
                               : std::nullopt);
        m_red = m_green = m_blue = 0;
        m_colorSet = false;
    }

    void character(QChar ch)
    {
        if (m_skipChars > 0) {
            --m_skipChars;
            return;
        }
        switch (m_state.dest) {
            case Dest::Text:
                appendText(QString(ch));
                break;
            case Dest::FieldInst:
                m_fieldInst += ch;
                break;
            case Dest::ColorTable:
                // In the colour table, only ';' matters: it closes the pending entry.
                if (ch == u';')
                    endColor();
                break;
            case Dest::FontTable:
                // A font name builds up until ';' and is stored under the number from the last \f;
                // text before any \f is dropped.
                if (ch == u';') {
                    if (m_fontNumber >= 0)
                        m_fonts[m_fontNumber] = m_fontName.trimmed();
                    m_fontName.clear();
                } else {
                    m_fontName += ch;
                }
                break;
            case Dest::Skip:
            case Dest::Numbering:
            case Dest::Picture:
                break;
        }
    }

    // A size equal to the document default is stored as 0. Colours must index an existing
    // non-empty table entry, and background index 0 is never used. The \deff font is stored as an
    // empty name, so both defaults stay implicit in the run.
    RtfRun makeRun(const State& st) const
    {
        RtfRun run;
        run.bold = st.bold;
        run.italic = st.italic;
        run.underline = st.underline;
        run.halfPoints = st.halfPoints == m_docHalfPoints ? 0 : st.halfPoints;
        const int ci = st.colorIndex;
        if (ci >= 0 && ci < int(m_colors.size()) && m_colors[std::size_t(ci)]) {
            run.hasColor = true;
            run.color = *m_colors[std::size_t(ci)];
        }
        const int bi = st.backgroundIndex;
        if (bi > 0 && bi < int(m_colors.size()) && m_colors[std::size_t(bi)]) {
            run.hasBackground = true;
            run.background = *m_colors[std::size_t(bi)];
        }
        if (st.fontIndex >= 0 && st.fontIndex != m_defaultFont) {
            const auto it = m_fonts.find(st.fontIndex);
            if (it != m_fonts.end())
                run.font = it->second;
        }
        run.script = st.script;
        run.protect = st.protect;
        run.disabled = st.disabled;
        run.hidden = st.hidden;
        run.link = st.link;
        return run;
    }

    void appendText(const QString& s)
    {
        if (m_state.dest != Dest::Text)
            return;
        m_inBody = true;
        RtfRun run = makeRun(m_state);
        // Text in the same format as the last run extends that run instead of starting a new one.
        if (!m_paragraph.runs.empty() && m_paragraph.runs.back().sameFormat(run)) {
            m_paragraph.runs.back().text += s;
            return;
        }
        run.text = s;
        m_paragraph.runs.push_back(std::move(run));
    }

    // The paragraph properties are taken from the state at the moment of \par, not from when its
    // text began. An empty paragraph records the font and size in force, so writeRtf can reproduce
    // the empty line's height.
    void pushParagraph()
    {
        m_inBody = true;
        std::vector<RtfRun> runs = std::move(m_paragraph.runs);
        m_paragraph = m_state.para;
        if (runs.empty()) {
            const RtfRun mark = makeRun(m_state);
            m_paragraph.markHalfPoints = mark.halfPoints;
            m_paragraph.markFont = mark.font;
        }
        m_paragraph.runs = std::move(runs);
        m_doc.paragraphs.push_back(std::move(m_paragraph));
        m_paragraph = {};
    }

    // A \par inside a font table, field instruction or other destination is ignored.
    void endParagraph()
    {
        if (m_state.dest != Dest::Text)
            return;
        pushParagraph();
    }

    // A word is up to 32 letters. The parameter is an optional sign plus up to 10 digits, and a
    // lone '-' or an overflow leaves no parameter. "\fs24 " gives fs with 24 and eats the space,
    // while "\b0" gives b with 0.
    void controlWord()
    {
        ++m_pos;  // the backslash
        if (m_pos >= m_in.size())
            return;
        const char c = m_in[m_pos];
        if (!std::isalpha(uchar(c))) {
            ++m_pos;
            controlSymbol(c);
            return;
        }
        const qsizetype start = m_pos;
        while (m_pos < m_in.size() && std::isalpha(uchar(m_in[m_pos])) && m_pos - start < 32)
            ++m_pos;
        const QByteArrayView word = m_in.sliced(start, m_pos - start);
        std::optional<int> param;
        if (m_pos < m_in.size() && (m_in[m_pos] == '-' || std::isdigit(uchar(m_in[m_pos])))) {
            const qsizetype ps = m_pos;
            ++m_pos;
            while (m_pos < m_in.size() && std::isdigit(uchar(m_in[m_pos])) && m_pos - ps < 11)
                ++m_pos;
            bool ok = false;
            const int v = m_in.sliced(ps, m_pos - ps).toInt(&ok);
            if (ok)
                param = v;
        }
        if (m_pos < m_in.size() && m_in[m_pos] == ' ')
            ++m_pos;
        // \* applies only to the first control word after it.
        const bool ignorable = m_ignorable;
        m_ignorable = false;
        // \bin N takes the next N raw bytes as picture data, clamped to what remains of the input.
        if (word == "bin" && param && m_state.dest == Dest::Picture) {
            const qsizetype n = qBound(qsizetype(0), qsizetype(*param), m_in.size() - m_pos);
            m_pictBytes += m_in.sliced(m_pos, n).toByteArray();
            m_pos += n;
            return;
        }
        applyWord(word, param, ignorable);
    }

    // \'xx decodes the hex pair through the code page. A pair cut off by the end of input stops
    // the read, and an invalid pair is consumed without output.
    void controlSymbol(char c)
    {
        switch (c) {
            case '\'': {
                if (m_pos + 2 > m_in.size()) {
                    m_pos = m_in.size();
                    return;
                }
                bool ok = false;
                const int v = m_in.sliced(m_pos, 2).toInt(&ok, 16);
                m_pos += 2;
                if (ok)
                    character(QChar(v < 0x80 ? char16_t(v) : decodeByte(uchar(v))));
                return;
            }
            case '\\':
            case '{':
            case '}':
                // Escaped braces and backslashes become literal text.
                character(QChar(char16_t(uchar(c))));
                return;
            case '~':
                character(QChar(0x00A0));
                return;
            case '_':
                character(QChar(0x2011));
                return;
            // Marks the next control word as an optional destination.
            case '*':
                m_ignorable = true;
                return;
            // A backslash before a newline is a paragraph break.
            case '\r':
            case '\n':
                endParagraph();
                return;
            default:
                return;  // \- optional hyphen, \: index entry, \| formula
        }
    }

    // p is 1 when there is no parameter, and on is false only for an explicit 0. The checks run in
    // order: \fldinst first, so it works behind \*, then unknown \* destinations are skipped, Skip
    // swallows everything, and the table, numbering and picture destinations react only to their
    // own words. So, for example, a \par inside a colour table does not end a paragraph.
    void applyWord(QByteArrayView w, std::optional<int> param, bool ignorable)
    {
        const int p = param.value_or(1);
        const bool on = !param || *param != 0;
        if (w == "fldinst") {
            m_state.dest = Dest::FieldInst;
            m_fieldInst.clear();
            return;
        }
        // Inside a font table, this also skips subgroups like a \* alternate name; the words in
        // isKnownWord are read even when marked with \*.
        if (ignorable && (m_state.dest == Dest::Text || m_state.dest == Dest::FontTable) &&
            !isKnownWord(w)) {
            m_state.dest = Dest::Skip;
            return;
        }
        if (m_state.dest == Dest::Skip)
            return;
        if (m_state.dest == Dest::FontTable) {
            if (w == "f") {
                m_fontNumber = param.value_or(-1);
                m_fontName.clear();
            }
            return;
        }
        if (m_state.dest == Dest::Numbering) {
            if (w == "pnlvlblt")
                m_bulletSeen = true;
            return;
        }
        if (m_state.dest == Dest::Picture) {
            if (w == "pngblip")
                m_pictKind = RtfPictureKind::Png;
            else if (w == "jpegblip")
                m_pictKind = RtfPictureKind::Jpeg;
            else if (w == "wmetafile" || w == "emfblip")
                m_pictMetafile = true;
            else if (w == "picw")
                m_pictWidth = qMax(0, p);
            else if (w == "pich")
                m_pictHeight = qMax(0, p);
            else if (w == "picwgoal")
                m_pictWidthGoal = qMax(0, p);
            else if (w == "pichgoal")
                m_pictHeightGoal = qMax(0, p);
            return;
        }
        if (m_state.dest == Dest::ColorTable) {
            // Each component is clamped to 0..255 and marks the pending entry as set.
            if (w == "red")
                m_red = quint32(qBound(0, p, 255)), m_colorSet = true;
            else if (w == "green")
                m_green = quint32(qBound(0, p, 255)), m_colorSet = true;
            else if (w == "blue")
                m_blue = quint32(qBound(0, p, 255)), m_colorSet = true;
            return;
        }
        // Applies to bytes decoded after this point.
        if (w == "ansicpg") {
            m_codePage = p;
        } else if (w == "deff") {
            m_defaultFont = p;
        } else if (w == "pn") {
            m_state.dest = Dest::Numbering;
            m_bulletSeen = false;
        } else if (w == "shppict") {
            // The picture inside is read; the \nonshppict copy is skipped.
        } else if (w == "pict") {
            // Clears everything from the previous picture, so no kind, size or data carries over.
            m_state.dest = Dest::Picture;
            m_pictKind = RtfPictureKind::None;
            m_pictMetafile = false;
            m_pictBytes.clear();
            m_pictNibble = -1;
            m_pictWidth = m_pictHeight = m_pictWidthGoal = m_pictHeightGoal = 0;
        } else if (w == "fonttbl") {
            m_state.dest = Dest::FontTable;
        } else if (w == "colortbl") {
            m_state.dest = Dest::ColorTable;
            // A second colour table replaces the first.
            m_colors.clear();
        } else if (isSkippedDestination(w)) {
            m_state.dest = Dest::Skip;
        } else if (w == "fldrslt") {
            // Runs in the result group carry the link of the enclosing field.
            m_state.link = m_state.fieldLink;
        } else if (w == "par" || w == "row") {
            // Table rows end paragraphs and cells become tabs, so tables are read as plain text.
            endParagraph();
        } else if (w == "line") {
            character(kLineBreak);
        } else if (w == "tab" || w == "cell") {
            character(u'\t');
        } else if (w == "pard") {
            // \pard also counts as the start of the body, so a later \fs is the text's own size,
            // not the document default.
            m_inBody = true;
            resetParagraph(m_state.para);
        } else if (w == "ql") {
            m_state.para.align = RtfAlign::Left;
        } else if (w == "qc") {
            m_state.para.align = RtfAlign::Center;
        } else if (w == "qr") {
            m_state.para.align = RtfAlign::Right;
        } else if (w == "qj") {
            m_state.para.align = RtfAlign::Justify;
        } else if (w == "fi") {
            m_state.para.firstIndent = param.value_or(0);
        } else if (w == "li") {
            m_state.para.leftIndent = param.value_or(0);
        } else if (w == "ri") {
            m_state.para.rightIndent = param.value_or(0);
        } else if (w == "sb") {
            m_state.para.spaceBefore = qMax(0, param.value_or(0));
        } else if (w == "sa") {
            m_state.para.spaceAfter = qMax(0, param.value_or(0));
        } else if (w == "sl") {
            m_state.para.lineSpacing = param.value_or(0);
        } else if (w == "slmult") {
            m_state.para.lineMultiple = on;
        } else if (w == "ls") {
            // \ls with a positive number marks a bullet, and \ls0 clears it.
            m_state.para.bullet = p > 0;
        } else if (w == "plain") {
            resetCharacter(m_state);
        } else if (w == "f") {
            m_state.fontIndex = param.value_or(-1);
        } else if (w == "highlight" || w == "cb" || w == "chcbpat") {
            // With no parameter, -1 means no background, and index 0 is ignored later by makeRun.
            m_state.backgroundIndex = param ? *param : -1;
        } else if (w == "super") {
            m_state.script = on ? RtfScript::Super : RtfScript::Normal;
        } else if (w == "sub") {
            m_state.script = on ? RtfScript::Sub : RtfScript::Normal;
        } else if (w == "nosupersub") {
            m_state.script = RtfScript::Normal;
        } else if (w == "protect") {
            m_state.protect = on;
        } else if (w == "disabled") {
            m_state.disabled = on;
        } else if (w == "v") {
            m_state.hidden = on;
        } else if (w == "b") {
            m_state.bold = on;
        } else if (w == "i") {
            m_state.italic = on;
        } else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "uldash") {
            m_state.underline = on;
        } else if (w == "ulnone") {
            m_state.underline = false;
        } else if (w == "fs") {
            // For example, "{\rtf1\fs24" before any \pard or text makes 24 the document default,
            // and runs in that size then store 0; a stack size of 1 means only the outermost group
            // is open.
            m_state.halfPoints = param ? qMax(0, *param) : 0;
            // At document level, before the first paragraph: the size of text that sets none.
            if (!m_inBody && m_stack.size() == 1)
                m_docHalfPoints = m_state.halfPoints;
        } else if (w == "cf") {
            m_state.colorIndex = param ? *param : -1;
        } else if (w == "uc") {
            // A negative count is treated as 0.
            m_state.uc = qMax(0, p);
        } else if (w == "u") {
            if (param) {
                const int v = *param < 0 ? *param + 65536 : *param;
                character(QChar(char16_t(v & 0xFFFF)));
                m_skipChars = m_state.uc;
            }
        } else if (w == "emdash") {
            character(QChar(0x2014));
        } else if (w == "endash") {
            character(QChar(0x2013));
        } else if (w == "bullet") {
            character(QChar(0x2022));
        } else if (w == "lquote") {
            character(QChar(0x2018));
        } else if (w == "rquote") {
            character(QChar(0x2019));
        } else if (w == "ldblquote") {
            character(QChar(0x201C));
        } else if (w == "rdblquote") {
            character(QChar(0x201D));
        }
    }

    // Destinations handled here even when marked with \*.
    static bool isKnownWord(QByteArrayView w)
    {
        return w == "fldinst" || w == "pn" || w == "shppict";
    }

    QByteArrayView m_in;
    qsizetype m_pos = 0;
    State m_state;
    // The states of the enclosing groups, one per open '{'.
    std::vector<State> m_stack;
    bool m_ignorable = false;
    int m_skipChars = 0;
    int m_codePage = 1252;
    // Indexed by \cf and \highlight numbers.
    std::vector<std::optional<quint32>> m_colors;
    // The colour-table entry being read; it is stored by endColor on ';' or when the table closes.
    quint32 m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorSet = false;
    // Font number to name, from the font table.
    std::map<int, QString> m_fonts;
    int m_defaultFont = 0;
    int m_docHalfPoints = 0;
    bool m_inBody = false;  // a paragraph or text has started: a \fs is the text's own
    int m_fontNumber = -1;
    QString m_fontName;
    bool m_bulletSeen = false;
    RtfPictureKind m_pictKind = RtfPictureKind::None;
    bool m_pictMetafile = false;
    QByteArray m_pictBytes;
    int m_pictNibble = -1;
    int m_pictWidth = 0, m_pictHeight = 0, m_pictWidthGoal = 0, m_pictHeightGoal = 0;
    QString m_fieldInst;
    // The open paragraph: only its runs are filled here, and its properties are copied from the
    // state in pushParagraph.
    RtfParagraph m_paragraph;
    RtfDocument m_doc;
};

void escapeText(const QString& text, QByteArray& out)
{
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u == u'\t') {
            out += "\\tab ";
        } else if (u == 0x2028) {
            out += "\\line ";
        } else if (u == 0x00A0) {
            out += "\\~";
        } else if (u < 0x20) {
            continue;
        } else if (u < 0x80) {
            out += char(u);
        } else {
            // The round-trip check rejects a single substitute byte that decodes to a different
            // character.
            const QByteArray b = encodeCp1252(QStringView(&ch, 1));
            // Only a byte that decodes back to the same character is the code page's own.
            if (b.size() == 1 && decodeCp1252(b) == QString(ch)) {
                out += "\\'";
                out += QByteArray::number(uchar(b[0]), 16).rightJustified(2, '0');
            } else {
                out += "\\u" + QByteArray::number(qint16(u)) + '?';
            }
        }
    }
}

}  // namespace

// Sets the process-wide converter used by every later read; null turns metafile pictures off.
void setRtfMetafileConverter(RtfMetafileConverter converter)
{
    metafileConverter() = converter;
}

// A new Reader for each call, so no state carries over from one document to the next.
Result readRtf(QByteArrayView bytes, RtfDocument& doc)
{
    Reader reader(bytes);
    return reader.run(doc);
}

namespace {

// The family as other programs know it: the system's font list tells twin families apart
// with their foundry ("URW Gothic [UKWN]"), which no other program matches.
QString familyName(const QString& font)
{
    // Removes a trailing bracketed tag and the spaces around it; a name without one stays
    // unchanged.
    static const QRegularExpression foundry(u"\\s*\\[[^\\]]*\\]\\s*$"_s);
    return QString(font).remove(foundry);
}

}  // namespace

// The fonts start with the document default as \f0 (Arial when none is set), and the runs'
// foreground and background colours share one table in first-seen order. Every paragraph opens
// with \pard so no properties leak from the one before, and every run is a group of its own so its
// formatting ends with it.
QByteArray writeRtf(const RtfDocument& doc)
{
    std::vector<quint32> colors;
    std::vector<QString> fonts{
        familyName(doc.defaultFont.isEmpty() ? u"Arial"_s : doc.defaultFont)};
    // Appends only values not yet present, so the first occurrence fixes each index.
    auto add = [](auto& list, const auto& v) {
        if (std::find(list.begin(), list.end(), v) == list.end())
            list.push_back(v);
    };
    // The position of v as decimal text; it is only used on values already added.
    auto index = [](const auto& list, const auto& v) {
        return QByteArray::number(int(std::find(list.begin(), list.end(), v) - list.begin()));
    };
    for (const RtfParagraph& p : doc.paragraphs) {
        for (const RtfRun& r : p.runs) {
            if (r.hasColor)
                add(colors, r.color);
            if (r.hasBackground)
                add(colors, r.background);
            if (!r.font.isEmpty())
                add(fonts, familyName(r.font));
        }
        if (p.runs.empty() && !p.markFont.isEmpty())
            add(fonts, familyName(p.markFont));
    }
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        out += "{\\f" + QByteArray::number(int(i)) + "\\fnil\\fcharset0 ";
        // ';' ends a table entry, so it is removed from the name.
        escapeText(QString(fonts[i]).remove(u';'), out);
        out += ";}";
    }
    out += '}';
    if (!colors.empty()) {
        // The leading ';' is an empty entry 0, so the colours are numbered from 1; with red then
        // blue, \cf1 is red and \cf2 is blue.
        out += "{\\colortbl ;";
        for (quint32 c : colors) {
            out += "\\red" + QByteArray::number(c & 0xFF) + "\\green" +
                   QByteArray::number((c >> 8) & 0xFF) + "\\blue" +
                   QByteArray::number((c >> 16) & 0xFF) + ';';
        }
        out += '}';
    }
    out += "\\uc1";
    // The reader takes this \fs, which comes before any \pard, as the document default.
    if (doc.defaultHalfPoints > 0)
        out += "\\fs" + QByteArray::number(doc.defaultHalfPoints);
    out += "\r\n";
    for (const RtfParagraph& p : doc.paragraphs) {
        out += "\\pard";
        // A \pntext group with the bullet text and a tab, plus a \*\pn destination with \pnlvlblt.
        // The reader skips the first and turns the second back into bullet.
        if (p.bullet)
            out += "{\\pntext\\'95\\tab}{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'95}}";
        switch (p.align) {
            case RtfAlign::Left:
                break;
            case RtfAlign::Center:
                out += "\\qc";
                break;
            case RtfAlign::Right:
                out += "\\qr";
                break;
            case RtfAlign::Justify:
                out += "\\qj";
                break;
        }
        // Zero is the reader's default, so a zero value is not written.
        auto number = [&out](const char* word, int v) {
            if (v != 0)
                out += QByteArray(word) + QByteArray::number(v);
        };
        number("\\fi", p.firstIndent);
        number("\\li", p.leftIndent);
        number("\\ri", p.rightIndent);
        number("\\sb", p.spaceBefore);
        number("\\sa", p.spaceAfter);
        // \slmult always follows \sl, so the reader gets the multiple flag along with the spacing.
        if (p.lineSpacing != 0)
            out += "\\sl" + QByteArray::number(p.lineSpacing) + "\\slmult" +
                   QByteArray(p.lineMultiple ? "1" : "0");
        for (const RtfRun& r : p.runs) {
            QByteArray props;
            if (r.bold)
                props += "\\b";
            if (r.italic)
                props += "\\i";
            if (r.underline)
                props += "\\ul";
            // The default font and size are the document's: a run in them states neither.
            if (!r.font.isEmpty() && familyName(r.font) != fonts.front())
                props += "\\f" + index(fonts, familyName(r.font));
            if (r.halfPoints > 0 && r.halfPoints != doc.defaultHalfPoints)
                props += "\\fs" + QByteArray::number(r.halfPoints);
            if (r.hasColor)
                props += "\\cf" + QByteArray::number(index(colors, r.color).toInt() + 1);
            if (r.hasBackground)
                props +=
                    "\\highlight" + QByteArray::number(index(colors, r.background).toInt() + 1);
            if (r.script == RtfScript::Super)
                props += "\\super";
            else if (r.script == RtfScript::Sub)
                props += "\\sub";
            if (r.protect)
                props += "\\protect";
            if (r.disabled)
                props += "\\disabled";
            if (r.hidden)
                props += "\\v";
            // A space ends the last control word, so text such as "old" after "\b" is not read as
            // "\bold".
            QByteArray group = "{" + props + (props.isEmpty() ? "" : " ");
            if (r.pictureKind != RtfPictureKind::None) {
                group +=
                    r.pictureKind == RtfPictureKind::Png ? "{\\pict\\pngblip" : "{\\pict\\jpegblip";
                // \picw and \pich are written in pixels of 15 twips and the goals in twips, so
                // 1500 twips gives \picw100\picwgoal1500; the reader prefers the goals.
                group += "\\picw" + QByteArray::number(r.pictureWidth / 15) + "\\pich" +
                         QByteArray::number(r.pictureHeight / 15) + "\\picwgoal" +
                         QByteArray::number(r.pictureWidth) + "\\pichgoal" +
                         QByteArray::number(r.pictureHeight);
                // The hex runs in lines of 64 bytes; the reader ignores the line breaks.
                for (qsizetype i = 0; i < r.picture.size(); ++i) {
                    if (i % 64 == 0)
                        group += "\r\n";
                    const uchar b = uchar(r.picture[i]);
                    group += kHex[b >> 4];
                    group += kHex[b & 15];
                }
                group += "}";
            } else {
                escapeText(r.text, group);
            }
            group += '}';
            // Quotes are removed from the target because the instruction quotes it, and the whole
            // run group becomes the field's result.
            if (!r.link.isEmpty()) {
                QByteArray target;
                escapeText(QString(r.link).remove(u'"'), target);
                group =
                    "{\\field{\\*\\fldinst HYPERLINK \"" + target + "\"}{\\fldrslt " + group + "}}";
            }
            out += group;
        }
        // An empty paragraph writes the font and size it recorded just before its \par.
        QByteArray mark;
        if (p.runs.empty() && !p.markFont.isEmpty() && familyName(p.markFont) != fonts.front())
            mark += "\\f" + index(fonts, familyName(p.markFont));
        if (p.runs.empty() && p.markHalfPoints > 0 && p.markHalfPoints != doc.defaultHalfPoints)
            mark += "\\fs" + QByteArray::number(p.markHalfPoints);
        // In a group of its own, so the mark's format does not run on into the next paragraph.
        out += mark.isEmpty() ? QByteArray("\\par\r\n") : "{" + mark + "\\par}\r\n";
    }
    out += '}';
    return out;
}

// Makes one paragraph per '\n', with a trailing '\r' removed, and each non-empty line as a single
// run in the default format. "a\r\nb\n" gives "a", "b" and a final empty paragraph.
RtfDocument rtfFromPlainText(QByteArrayView cp1252)
{
    RtfDocument doc;
    const QStringList lines = decodeCp1252(cp1252).split(u'\n');
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        RtfParagraph p;
        if (!line.isEmpty()) {
            RtfRun r;
            r.text = line;
            p.runs.push_back(std::move(r));
        }
        doc.paragraphs.push_back(std::move(p));
    }
    return doc;
}

}  // namespace platform
