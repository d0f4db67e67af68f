/*
 * Converts between platform::RtfDocument (paragraphs of formatted runs) and QTextDocument in both
 * directions. fillTextDocument writes the runs into a document; rtfFromTextDocument reads the
 * document back. Both share the twip/pixel scale, picture resources named under kPictureScheme,
 * and custom character properties for protected, disabled and hidden text. The default font is
 * stored on the root frame so that it survives the round trip. loadRtfFile parses a file and turns
 * web addresses into links. CaricaPannelloInfo shows such a file in a pane, and prepareForOutput
 * greys disabled text and drops hidden text.
 */
#include "base/ui/testo_rtf.h"

#include "base/ui/colori.h"
#include "platform/paths.h"

#include <QApplication>
#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextList>
#include <QUrl>

#include <cmath>

using namespace Qt::StringLiterals;

namespace base::ui {

namespace {

// Left, and any value not listed, falls through to Qt::AlignLeft.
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

// Flags are tested in a fixed order and vertical flags are ignored: AlignHCenter|AlignVCenter
// gives Center, and a value with none of the three bits gives Left.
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

// Twips against the document's pixels (96 to the inch).
constexpr double kTwipsPerPixel = 15.0;

// Uses 15 twips per pixel (1440 twips per inch over 96 pixels): 720 twips, half an inch, gives 48
// pixels.
qreal pixels(int twips)
{
    return twips / kTwipsPerPixel;
}

// Rounds to the nearest twip: 48 pixels gives 720, and 10.5 pixels gives 157.5, which rounds to
// 158.
int twips(qreal pixels)
{
    return int(std::nearbyint(pixels * kTwipsPerPixel));
}

// The kind is judged from the leading bytes alone. Anything else is None, which addPicture
// converts to PNG and rtfFromTextDocument drops.
platform::RtfPictureKind pictureKind(const QByteArray& bytes)
{
    if (bytes.startsWith("\x89PNG"))
        return platform::RtfPictureKind::Png;
    if (bytes.startsWith("\xFF\xD8"))
        return platform::RtfPictureKind::Jpeg;
    return platform::RtfPictureKind::None;
}

// A zero field leaves Qt's default margin or spacing, so an unformatted paragraph carries no
// explicit block properties.
QTextBlockFormat blockFormat(const platform::RtfParagraph& p)
{
    QTextBlockFormat bf;
    bf.setAlignment(toQt(p.align));
    if (p.firstIndent != 0)
        bf.setTextIndent(pixels(p.firstIndent));
    if (p.leftIndent != 0)
        bf.setLeftMargin(pixels(p.leftIndent));
    if (p.rightIndent != 0)
        bf.setRightMargin(pixels(p.rightIndent));
    if (p.spaceBefore != 0)
        bf.setTopMargin(pixels(p.spaceBefore));
    if (p.spaceAfter != 0)
        bf.setBottomMargin(pixels(p.spaceAfter));
    if (p.lineSpacing != 0) {
        // lineSpacing counts 240ths of a line when lineMultiple is set: 360 gives 150%
        // proportional. Otherwise a negative value is an exact height (-300 gives a fixed 20 px)
        // and a positive one is a minimum height.
        if (p.lineMultiple)
            bf.setLineHeight(p.lineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (p.lineSpacing < 0)
            bf.setLineHeight(pixels(-p.lineSpacing), QTextBlockFormat::FixedHeight);
        else
            bf.setLineHeight(pixels(p.lineSpacing), QTextBlockFormat::MinimumHeight);
    }
    return bf;
}

// Every margin is written back, zero included. lineSpacing is set only for non-default spacing, so
// it keeps whatever value p already held otherwise.
void readBlockFormat(const QTextBlock& b, platform::RtfParagraph& p)
{
    const QTextBlockFormat bf = b.blockFormat();
    p.align = fromQt(bf.alignment());
    p.firstIndent = twips(bf.textIndent());
    p.leftIndent = twips(bf.leftMargin());
    p.rightIndent = twips(bf.rightMargin());
    p.spaceBefore = twips(bf.topMargin());
    p.spaceAfter = twips(bf.bottomMargin());
    switch (bf.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            // Qt's 100% is single spacing and stays unmarked; 150% becomes 360 with lineMultiple
            // set.
            if (bf.lineHeight() != 100) {
                p.lineSpacing = int(std::nearbyint(bf.lineHeight() * 240.0 / 100.0));
                p.lineMultiple = true;
            }
            break;
        case QTextBlockFormat::FixedHeight:
            p.lineSpacing = -twips(bf.lineHeight());
            break;
        case QTextBlockFormat::MinimumHeight:
            p.lineSpacing = twips(bf.lineHeight());
            break;
        default:
            break;
    }
    // Only membership in a list is recorded; the list style and indent are not read back.
    p.bullet = b.textList() != nullptr;
}

}  // namespace

// Stores the picture as an image resource of doc and returns its name, or an empty string when the
// bytes are neither PNG, JPEG nor decodable by QImage. Other decodable formats are re-encoded as
// PNG, so stored bytes are always of a kind pictureKind recognises.
QString addPicture(QTextDocument& doc, const QByteArray& bytes)
{
    QByteArray file = bytes;
    if (pictureKind(file) == platform::RtfPictureKind::None) {
        const QImage image = QImage::fromData(bytes);
        if (image.isNull())
            return {};
        file.clear();
        QBuffer buffer(&file);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    // Numbers start at 1 and skip names already in the document: with 1 and 2 taken, the new
    // picture gets 3.
    int n = 1;
    QString name;
    do {
        name = QString::fromUtf16(kPictureScheme) + u":"_s + QString::number(n++);
    } while (doc.resource(QTextDocument::ImageResource, QUrl(name)).isValid());
    doc.addResource(QTextDocument::ImageResource, QUrl(name), file);
    return name;
}

// Changes doc in place: fragments marked disabled get a grey foreground, and fragments marked
// hidden are deleted. A hidden fragment is only deleted, even when it is also disabled.
void prepareForOutput(QTextDocument& doc)
{
    // Ranges first: changing formats while walking the fragments would split them under us.
    std::vector<std::pair<int, int>> hidden;
    std::vector<std::pair<int, int>> disabled;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat cf = f.charFormat();
            if (cf.boolProperty(kHiddenProperty))
                hidden.emplace_back(f.position(), f.length());
            else if (cf.boolProperty(kDisabledProperty))
                disabled.emplace_back(f.position(), f.length());
        }
    }
    if (hidden.empty() && disabled.empty())
        return;
    // One edit block makes the whole change a single undo step and a single change notification.
    QTextCursor edit(&doc);
    edit.beginEditBlock();
    QTextCharFormat grey;
    grey.setForeground(QColor(Qt::gray));
    for (const auto& [pos, len] : disabled) {
        QTextCursor c(&doc);
        c.setPosition(pos);
        c.setPosition(pos + len, QTextCursor::KeepAnchor);
        c.mergeCharFormat(grey);
    }
    // Deletes from the last range to the first, so removing text never shifts the positions of
    // ranges still waiting.
    for (auto h = hidden.rbegin(); h != hidden.rend(); ++h) {
        QTextCursor c(&doc);
        c.setPosition(h->first);
        c.setPosition(h->first + h->second, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    }
    edit.endEditBlock();
}

// Rebuilds target from doc. scale multiplies every font size but no indent or picture size. Sizes
// are in half-points: 24 at scale 1.25 gives 15 pt.
void fillTextDocument(const platform::RtfDocument& doc, QTextDocument& target, double scale)
{
    target.clear();
    // Explicit on every run and paragraph: the default font of an editor's document follows
    // the widget's, and text typed into an empty paragraph takes the paragraph's format.
    QTextCharFormat predefinito;
    if (!doc.defaultFont.isEmpty())
        predefinito.setFontFamilies(QStringList{doc.defaultFont});
    if (doc.defaultHalfPoints > 0)
        predefinito.setFontPointSize(doc.defaultHalfPoints / 2.0 * scale);
    QTextFrameFormat radice = target.rootFrame()->frameFormat();
    // The root frame records the default font and the scaled default size (24 at 1.25 stores 30),
    // which rtfFromTextDocument reads instead of the editor's font.
    radice.setProperty(kDefaultFontProperty, doc.defaultFont);
    radice.setProperty(kDefaultHalfPointsProperty,
                       int(std::nearbyint(doc.defaultHalfPoints * scale)));
    target.rootFrame()->setFrameFormat(radice);
    QTextCursor cursor(&target);
    // A cleared document still holds one empty block, so the first paragraph formats that block
    // instead of inserting a new one.
    bool first = true;
    QTextList* list = nullptr;
    for (const platform::RtfParagraph& p : doc.paragraphs) {
        const QTextBlockFormat bf = blockFormat(p);
        if (first) {
            cursor.setBlockFormat(bf);
            cursor.setBlockCharFormat(predefinito);
        } else {
            cursor.insertBlock(bf, predefinito);
        }
        first = false;
        // An empty paragraph still carries the size and font it had, so a blank line keeps its
        // height. rtfFromTextDocument fills markHalfPoints and markFont for this.
        if (p.runs.empty() && (p.markHalfPoints > 0 || !p.markFont.isEmpty())) {
            QTextCharFormat mark = predefinito;
            if (p.markHalfPoints > 0)
                mark.setFontPointSize(p.markHalfPoints / 2.0 * scale);
            if (!p.markFont.isEmpty())
                mark.setFontFamilies({p.markFont});
            cursor.setBlockCharFormat(mark);
        }
        // Consecutive bullet paragraphs share one list; a plain paragraph ends it, so the next
        // bullet starts a new list.
        if (!p.bullet) {
            list = nullptr;
        } else if (list) {
            list->add(cursor.block());
        } else {
            QTextListFormat lf;
            lf.setStyle(QTextListFormat::ListDisc);
            lf.setIndent(0);
            list = cursor.createList(lf);
        }
        for (const platform::RtfRun& r : p.runs) {
            QTextCharFormat cf = predefinito;
            cf.setFontWeight(r.bold ? QFont::Bold : QFont::Normal);
            cf.setFontItalic(r.italic);
            cf.setFontUnderline(r.underline);
            // A run without its own size still scales when the document gives no default size: it
            // takes target's default point size times scale.
            if (r.halfPoints > 0)
                cf.setFontPointSize(r.halfPoints / 2.0 * scale);
            else if (doc.defaultHalfPoints <= 0 && scale != 1.0)
                cf.setFontPointSize(target.defaultFont().pointSizeF() * scale);
            if (r.hasColor)
                cf.setForeground(coloreQt(r.color));
            if (!r.link.isEmpty()) {
                cf.setAnchor(true);
                cf.setAnchorHref(r.link);
            }
            if (!r.font.isEmpty())
                cf.setFontFamilies({r.font});
            if (r.hasBackground)
                cf.setBackground(coloreQt(r.background));
            if (r.script == platform::RtfScript::Super)
                cf.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
            else if (r.script == platform::RtfScript::Sub)
                cf.setVerticalAlignment(QTextCharFormat::AlignSubScript);
            if (r.protect)
                cf.setProperty(kProtectedProperty, true);
            if (r.disabled)
                cf.setProperty(kDisabledProperty, true);
            if (r.hidden)
                cf.setProperty(kHiddenProperty, true);
            // A picture run inserts an image in place of its text. A picture that cannot be stored
            // is skipped entirely, text included.
            if (r.pictureKind != platform::RtfPictureKind::None) {
                const QString name = addPicture(target, r.picture);
                if (name.isEmpty())
                    continue;
                QTextImageFormat img;
                img.merge(cf);
                img.setName(name);
                if (r.pictureWidth > 0)
                    img.setWidth(pixels(r.pictureWidth));
                if (r.pictureHeight > 0)
                    img.setHeight(pixels(r.pictureHeight));
                cursor.insertImage(img);
                continue;
            }
            cursor.insertText(r.text, cf);
        }
    }
}

// Reads target's content back into an RtfDocument. Sizes become half-points (12 pt gives 24), and
// colours go through coloreWindows.
platform::RtfDocument rtfFromTextDocument(const QTextDocument& source)
{
    platform::RtfDocument doc;
    const QTextFrameFormat radice = source.rootFrame()->frameFormat();
    if (radice.hasProperty(kDefaultFontProperty)) {
        doc.defaultFont = radice.stringProperty(kDefaultFontProperty);
        // A negative stored size is clamped to 0, meaning no default size.
        doc.defaultHalfPoints = qMax(0, radice.intProperty(kDefaultHalfPointsProperty));
    } else {
        // Text typed or pasted into an editor shows in the editor's own font: the file says
        // so, or it reads back in the format's default typeface.
        const QFont editore = source.defaultFont();
        if (!editore.family().isEmpty())
            doc.defaultFont = editore.family();
        if (editore.pointSizeF() > 0)
            doc.defaultHalfPoints = int(std::nearbyint(editore.pointSizeF() * 2));
    }
    for (QTextBlock b = source.begin(); b.isValid(); b = b.next()) {
        platform::RtfParagraph p;
        readBlockFormat(b, p);
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.isValid())
                continue;
            const QTextCharFormat cf = f.charFormat();
            // Each picture fragment becomes picture runs. A resource held as a QImage is
            // re-encoded as PNG first, and bytes of an unrecognised kind are dropped.
            if (cf.isImageFormat()) {
                const QTextImageFormat img = cf.toImageFormat();
                const QVariant data =
                    source.resource(QTextDocument::ImageResource, QUrl(img.name()));
                QByteArray bytes = data.toByteArray();
                if (data.userType() == QMetaType::QImage) {
                    QBuffer buffer(&bytes);
                    buffer.open(QIODevice::WriteOnly);
                    data.value<QImage>().save(&buffer, "PNG");
                }
                const platform::RtfPictureKind kind = pictureKind(bytes);
                if (kind == platform::RtfPictureKind::None)
                    continue;
                QSizeF size(img.width(), img.height());
                // With no width or height set on the format, the picture's own pixel size is used.
                if (size.width() <= 0 || size.height() <= 0) {
                    const QImage image = QImage::fromData(bytes);
                    size = image.size();
                }
                // Identical adjacent images form one fragment whose length is the number of
                // images, so each one gets its own run.
                for (qsizetype i = 0; i < f.length(); ++i) {
                    platform::RtfRun r;
                    r.text = QString(QChar(0xFFFC));
                    r.pictureKind = kind;
                    r.picture = bytes;
                    r.pictureWidth = twips(size.width());
                    r.pictureHeight = twips(size.height());
                    p.runs.push_back(std::move(r));
                }
                continue;
            }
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
            if (cf.hasProperty(QTextFormat::FontFamilies)) {
                const QStringList families = cf.fontFamilies().toStringList();
                if (!families.isEmpty())
                    r.font = families.first();
            } else if (cf.hasProperty(QTextFormat::FontFamily)) {
                // The single family of older formats; fontFamily() reads the list instead.
                r.font = cf.stringProperty(QTextFormat::FontFamily);
            }
            if (cf.hasProperty(QTextFormat::BackgroundBrush) &&
                cf.background().style() != Qt::NoBrush) {
                r.hasBackground = true;
                r.background = coloreWindows(cf.background().color());
            }
            if (cf.verticalAlignment() == QTextCharFormat::AlignSuperScript)
                r.script = platform::RtfScript::Super;
            else if (cf.verticalAlignment() == QTextCharFormat::AlignSubScript)
                r.script = platform::RtfScript::Sub;
            r.protect = cf.boolProperty(kProtectedProperty);
            r.disabled = cf.boolProperty(kDisabledProperty);
            r.hidden = cf.boolProperty(kHiddenProperty);
            // A font or size equal to the document default is cleared so that it is inherited.
            // With a default of 24 half-points, a 12 pt run ends with halfPoints 0.
            if (r.font == doc.defaultFont)
                r.font.clear();
            if (r.halfPoints == doc.defaultHalfPoints)
                r.halfPoints = 0;
            // A run whose format matches the previous one, as sameFormat judges, is appended to
            // it, so one span of text split across fragments comes back as one run.
            if (!p.runs.empty() && p.runs.back().sameFormat(r))
                p.runs.back().text += r.text;
            else
                p.runs.push_back(std::move(r));
        }
        // A paragraph with no runs takes its font and size from the block's character format,
        // mirroring the mark written by fillTextDocument.
        if (p.runs.empty()) {
            // A blank line keeps the size and typeface it was given.
            const QTextCharFormat cf = b.charFormat();
            if (cf.hasProperty(QTextFormat::FontPointSize))
                p.markHalfPoints = int(std::nearbyint(cf.fontPointSize() * 2));
            if (cf.hasProperty(QTextFormat::FontFamilies)) {
                const QStringList families = cf.fontFamilies().toStringList();
                if (!families.isEmpty())
                    p.markFont = families.first();
            }
            if (p.markFont == doc.defaultFont)
                p.markFont.clear();
            if (p.markHalfPoints == doc.defaultHalfPoints)
                p.markHalfPoints = 0;
        }
        doc.paragraphs.push_back(std::move(p));
    }
    return doc;
}

namespace {

const QRegularExpression& reIndirizzoWeb()
{
    static const QRegularExpression re(u"(?:https?://|www\\.)[^\\s<>\"]+[^\\s<>\".,;:!?)]"_s,
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

QString collegamentoWeb(const QString& testo)
{
    return testo.startsWith(u"www."_s, Qt::CaseInsensitive) ? u"http://"_s + testo : testo;
}

}  // namespace

IndirizzoWeb indirizzoWeb(const QString& parola)
{
    const QRegularExpressionMatch m = reIndirizzoWeb().match(parola);
    if (!m.hasMatch() || m.capturedStart() != 0)
        return {};
    return {m.capturedLength(), collegamentoWeb(m.captured())};
}

void linkWebAddresses(platform::RtfDocument& doc)
{
    const QRegularExpression& re = reIndirizzoWeb();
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
                link.link = collegamentoWeb(link.text);
                out.push_back(std::move(link));
                pos = m.capturedEnd();
            }
            // pos stays 0 only when nothing matched, so the run is moved whole instead of being
            // copied piece by piece.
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

// Uses the tooltip background when the second or third line of the pane reads exactly "(Locale)",
// and the application's base colour otherwise.
void ColoraPannelloInfo(QTextEdit* pannello)
{
    const QStringList righe = pannello->toPlainText().split(u'\n');
    const bool locale = (righe.size() > 1 && righe[1] == u"(Locale)") ||
                        (righe.size() > 2 && righe[2] == u"(Locale)");
    QPalette p = pannello->palette();
    p.setColor(QPalette::Base,
               QApplication::palette().color(locale ? QPalette::ToolTipBase : QPalette::Base));
    pannello->setPalette(p);
}

// Shows the file's text only when mostra is set, the path is non-empty, the file exists and it
// parses. Otherwise the pane shows the path as plain text.
void CaricaPannelloInfo(QTextEdit* pannello, const QString& percorso, bool mostra)
{
    pannello->clear();
    platform::RtfDocument documento;
    if (mostra && !percorso.isEmpty() && QFile::exists(platform::findExistingPath(percorso)) &&
        loadRtfFile(percorso, documento)) {
        fillTextDocument(documento, *pannello->document());
        ColoraPannelloInfo(pannello);
    } else {
        // Only the path: the pane keeps the colour of the last text that loaded.
        pannello->setPlainText(percorso);
    }
}

// An open failure reports the file's error string with the path. A parse failure gets the path and
// ", " put before its location. Only a successful parse has its web addresses linked.
platform::Result loadRtfFile(const QString& path, platform::RtfDocument& doc)
{
    QFile f(platform::findExistingPath(path));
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
