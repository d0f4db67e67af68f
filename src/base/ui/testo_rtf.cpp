#include "base/ui/testo_rtf.h"

#include "base/ui/colori.h"

#include <QColor>
#include <QFile>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace base::ui {

namespace {

Qt::Alignment toQt(platform::RtfAlign a)
{
    switch (a) {
        case platform::RtfAlign::Center:
            return Qt::AlignHCenter;
        case platform::RtfAlign::Right:
            return Qt::AlignRight;
        case platform::RtfAlign::Justify:
            return Qt::AlignJustify;
        case platform::RtfAlign::Left:
            break;
    }
    return Qt::AlignLeft;
}

platform::RtfAlign fromQt(Qt::Alignment a)
{
    if (a & Qt::AlignHCenter)
        return platform::RtfAlign::Center;
    if (a & Qt::AlignRight)
        return platform::RtfAlign::Right;
    if (a & Qt::AlignJustify)
        return platform::RtfAlign::Justify;
    return platform::RtfAlign::Left;
}

}  // namespace

void fillTextDocument(const platform::RtfDocument& doc, QTextDocument& target, double scale)
{
    target.clear();
    QTextCursor cursor(&target);
    bool first = true;
    for (const platform::RtfParagraph& p : doc.paragraphs) {
        QTextBlockFormat bf;
        bf.setAlignment(toQt(p.align));
        if (first)
            cursor.setBlockFormat(bf);
        else
            cursor.insertBlock(bf, QTextCharFormat());
        first = false;
        for (const platform::RtfRun& r : p.runs) {
            QTextCharFormat cf;
            cf.setFontWeight(r.bold ? QFont::Bold : QFont::Normal);
            cf.setFontItalic(r.italic);
            cf.setFontUnderline(r.underline);
            if (r.halfPoints > 0)
                cf.setFontPointSize(r.halfPoints / 2.0 * scale);
            else if (scale != 1.0)
                cf.setFontPointSize(target.defaultFont().pointSizeF() * scale);
            if (r.hasColor)
                cf.setForeground(coloreQt(r.color));
            if (!r.link.isEmpty()) {
                cf.setAnchor(true);
                cf.setAnchorHref(r.link);
            }
            cursor.insertText(r.text, cf);
        }
    }
}

platform::RtfDocument rtfFromTextDocument(const QTextDocument& source)
{
    platform::RtfDocument doc;
    for (QTextBlock b = source.begin(); b.isValid(); b = b.next()) {
        platform::RtfParagraph p;
        p.align = fromQt(b.blockFormat().alignment());
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.isValid())
                continue;
            const QTextCharFormat cf = f.charFormat();
            platform::RtfRun r;
            r.text = f.text();
            r.bold = cf.fontWeight() >= QFont::Bold;
            r.italic = cf.fontItalic();
            r.underline = cf.fontUnderline();
            if (cf.hasProperty(QTextFormat::FontPointSize))
                r.halfPoints = int(std::nearbyint(cf.fontPointSize() * 2));
            if (cf.hasProperty(QTextFormat::ForegroundBrush) &&
                cf.foreground().style() != Qt::NoBrush) {
                r.hasColor = true;
                r.color = coloreWindows(cf.foreground().color());
            }
            if (cf.isAnchor())
                r.link = cf.anchorHref();
            if (!p.runs.empty() && p.runs.back().sameFormat(r))
                p.runs.back().text += r.text;
            else
                p.runs.push_back(std::move(r));
        }
        doc.paragraphs.push_back(std::move(p));
    }
    return doc;
}

void linkWebAddresses(platform::RtfDocument& doc)
{
    static const QRegularExpression re(u"(?:https?://|www\\.)[^\\s<>\"]+[^\\s<>\".,;:!?)]"_s,
                                       QRegularExpression::CaseInsensitiveOption);
    for (platform::RtfParagraph& p : doc.paragraphs) {
        std::vector<platform::RtfRun> out;
        for (platform::RtfRun& r : p.runs) {
            if (!r.link.isEmpty()) {
                out.push_back(std::move(r));
                continue;
            }
            qsizetype pos = 0;
            auto it = re.globalMatch(r.text);
            while (it.hasNext()) {
                const QRegularExpressionMatch m = it.next();
                if (m.capturedStart() > pos) {
                    platform::RtfRun before = r;
                    before.text = r.text.mid(pos, m.capturedStart() - pos);
                    out.push_back(std::move(before));
                }
                platform::RtfRun link = r;
                link.text = m.captured();
                link.link = link.text.startsWith(u"www."_s, Qt::CaseInsensitive)
                                ? u"http://"_s + link.text
                                : link.text;
                out.push_back(std::move(link));
                pos = m.capturedEnd();
            }
            if (pos == 0) {
                out.push_back(std::move(r));
            } else if (pos < r.text.size()) {
                platform::RtfRun after = r;
                after.text = r.text.mid(pos);
                out.push_back(std::move(after));
            }
        }
        p.runs = std::move(out);
    }
}

platform::Result loadRtfFile(const QString& path, platform::RtfDocument& doc)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return platform::Result::failure(f.errorString(), path);
    platform::Result r = platform::readRtf(f.readAll(), doc);
    if (!r.ok) {
        r.location = path + u", "_s + r.location;
        return r;
    }
    linkWebAddresses(doc);
    return r;
}

}  // namespace base::ui
