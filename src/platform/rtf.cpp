#include "platform/rtf.h"

#include "platform/cp1252.h"

#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

constexpr QChar kLineBreak(0x2028);

enum class Dest { Text, Skip, FontTable, ColorTable, FieldInst };

struct State {
    Dest dest = Dest::Text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int halfPoints = 0;
    int colorIndex = -1;
    int uc = 1;
    RtfAlign align = RtfAlign::Left;
    QString link;
    QString fieldLink;  // set on a \field group once its instruction is read
};

// Destinations whose text is never shown.
bool isSkippedDestination(QByteArrayView w)
{
    static const std::array<QByteArrayView, 27> names = {"stylesheet",   "info",
                                                         "pict",         "object",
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
                                                         "generator"};
    for (QByteArrayView n : names) {
        if (n == w)
            return true;
    }
    return false;
}

class Reader {
public:
    explicit Reader(QByteArrayView bytes) : m_in(bytes) {}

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
                if (--depth == 0)
                    break;
                closeGroup();
            } else if (c == '\\') {
                controlWord();
            } else if (c == '\r' || c == '\n') {
                ++m_pos;
            } else {
                ++m_pos;
                character(QChar(char16_t(uchar(c) < 0x80 ? uchar(c) : decodeByte(uchar(c)))));
            }
        }
        if (!m_paragraph.runs.empty()) {
            m_paragraph.align = m_state.align;
            m_doc.paragraphs.push_back(std::move(m_paragraph));
        }
        doc = std::move(m_doc);
        if (depth != 0)
            return Result::failure(u"Gruppo RTF non chiuso"_s,
                                   u"byte "_s + QString::number(m_in.size()));
        return Result::success();
    }

private:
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

    void closeGroup()
    {
        const State inner = m_state;
        m_state = m_stack.back();
        m_stack.pop_back();
        m_skipChars = 0;
        if (inner.dest == Dest::FieldInst && m_state.dest != Dest::FieldInst) {
            m_state.fieldLink = hyperlinkTarget(m_fieldInst);
            m_fieldInst.clear();
        } else if (inner.dest == Dest::ColorTable && m_state.dest != Dest::ColorTable) {
            // A table not ended by ';' keeps its last entry.
            if (m_colorSet)
                endColor();
        }
    }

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
                if (ch == u';')
                    endColor();
                break;
            case Dest::Skip:
            case Dest::FontTable:
                break;
        }
    }

    void appendText(const QString& s)
    {
        if (m_state.dest != Dest::Text)
            return;
        RtfRun run;
        run.bold = m_state.bold;
        run.italic = m_state.italic;
        run.underline = m_state.underline;
        run.halfPoints = m_state.halfPoints;
        const int ci = m_state.colorIndex;
        if (ci >= 0 && ci < int(m_colors.size()) && m_colors[std::size_t(ci)]) {
            run.hasColor = true;
            run.color = *m_colors[std::size_t(ci)];
        }
        run.link = m_state.link;
        if (!m_paragraph.runs.empty() && m_paragraph.runs.back().sameFormat(run)) {
            m_paragraph.runs.back().text += s;
            return;
        }
        run.text = s;
        m_paragraph.runs.push_back(std::move(run));
    }

    void endParagraph()
    {
        if (m_state.dest != Dest::Text)
            return;
        m_paragraph.align = m_state.align;
        m_doc.paragraphs.push_back(std::move(m_paragraph));
        m_paragraph = {};
    }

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
        const bool ignorable = m_ignorable;
        m_ignorable = false;
        applyWord(word, param, ignorable);
    }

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
                character(QChar(char16_t(uchar(c))));
                return;
            case '~':
                character(QChar(0x00A0));
                return;
            case '_':
                character(QChar(0x2011));
                return;
            case '*':
                m_ignorable = true;
                return;
            case '\r':
            case '\n':
                endParagraph();
                return;
            default:
                return;  // \- optional hyphen, \: index entry, \| formula
        }
    }

    void applyWord(QByteArrayView w, std::optional<int> param, bool ignorable)
    {
        const int p = param.value_or(1);
        const bool on = !param || *param != 0;
        if (w == "fldinst") {
            m_state.dest = Dest::FieldInst;
            m_fieldInst.clear();
            return;
        }
        if (ignorable && m_state.dest == Dest::Text && !isKnownWord(w)) {
            m_state.dest = Dest::Skip;
            return;
        }
        if (m_state.dest == Dest::Skip || m_state.dest == Dest::FontTable)
            return;
        if (m_state.dest == Dest::ColorTable) {
            if (w == "red")
                m_red = quint32(qBound(0, p, 255)), m_colorSet = true;
            else if (w == "green")
                m_green = quint32(qBound(0, p, 255)), m_colorSet = true;
            else if (w == "blue")
                m_blue = quint32(qBound(0, p, 255)), m_colorSet = true;
            return;
        }
        if (w == "ansicpg") {
            m_codePage = p;
        } else if (w == "fonttbl") {
            m_state.dest = Dest::FontTable;
        } else if (w == "colortbl") {
            m_state.dest = Dest::ColorTable;
            m_colors.clear();
        } else if (isSkippedDestination(w)) {
            m_state.dest = Dest::Skip;
        } else if (w == "fldrslt") {
            m_state.link = m_state.fieldLink;
        } else if (w == "par" || w == "row") {
            endParagraph();
        } else if (w == "line") {
            character(kLineBreak);
        } else if (w == "tab" || w == "cell") {
            character(u'\t');
        } else if (w == "pard") {
            m_state.align = RtfAlign::Left;
        } else if (w == "ql") {
            m_state.align = RtfAlign::Left;
        } else if (w == "qc") {
            m_state.align = RtfAlign::Center;
        } else if (w == "qr") {
            m_state.align = RtfAlign::Right;
        } else if (w == "qj") {
            m_state.align = RtfAlign::Justify;
        } else if (w == "plain") {
            m_state.bold = m_state.italic = m_state.underline = false;
            m_state.halfPoints = 0;
            m_state.colorIndex = -1;
        } else if (w == "b") {
            m_state.bold = on;
        } else if (w == "i") {
            m_state.italic = on;
        } else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "uldash") {
            m_state.underline = on;
        } else if (w == "ulnone") {
            m_state.underline = false;
        } else if (w == "fs") {
            m_state.halfPoints = param ? qMax(0, *param) : 0;
        } else if (w == "cf") {
            m_state.colorIndex = param ? *param : -1;
        } else if (w == "uc") {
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

    static bool isKnownWord(QByteArrayView w) { return w == "fldinst"; }

    QByteArrayView m_in;
    qsizetype m_pos = 0;
    State m_state;
    std::vector<State> m_stack;
    bool m_ignorable = false;
    int m_skipChars = 0;
    int m_codePage = 1252;
    std::vector<std::optional<quint32>> m_colors;
    quint32 m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorSet = false;
    QString m_fieldInst;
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

Result readRtf(QByteArrayView bytes, RtfDocument& doc)
{
    Reader reader(bytes);
    return reader.run(doc);
}

QByteArray writeRtf(const RtfDocument& doc)
{
    std::vector<quint32> colors;
    for (const RtfParagraph& p : doc.paragraphs) {
        for (const RtfRun& r : p.runs) {
            if (r.hasColor && std::find(colors.begin(), colors.end(), r.color) == colors.end())
                colors.push_back(r.color);
        }
    }
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}";
    if (!colors.empty()) {
        out += "{\\colortbl ;";
        for (quint32 c : colors) {
            out += "\\red" + QByteArray::number(c & 0xFF) + "\\green" +
                   QByteArray::number((c >> 8) & 0xFF) + "\\blue" +
                   QByteArray::number((c >> 16) & 0xFF) + ';';
        }
        out += '}';
    }
    out += "\\uc1\r\n";
    for (const RtfParagraph& p : doc.paragraphs) {
        out += "\\pard";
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
        for (const RtfRun& r : p.runs) {
            QByteArray props;
            if (r.bold)
                props += "\\b";
            if (r.italic)
                props += "\\i";
            if (r.underline)
                props += "\\ul";
            if (r.halfPoints > 0)
                props += "\\fs" + QByteArray::number(r.halfPoints);
            if (r.hasColor) {
                const auto it = std::find(colors.begin(), colors.end(), r.color);
                props += "\\cf" + QByteArray::number(int(it - colors.begin()) + 1);
            }
            QByteArray group = "{" + props + (props.isEmpty() ? "" : " ");
            escapeText(r.text, group);
            group += '}';
            if (!r.link.isEmpty()) {
                QByteArray target;
                escapeText(QString(r.link).remove(u'"'), target);
                group =
                    "{\\field{\\*\\fldinst HYPERLINK \"" + target + "\"}{\\fldrslt " + group + "}}";
            }
            out += group;
        }
        out += "\\par\r\n";
    }
    out += '}';
    return out;
}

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
