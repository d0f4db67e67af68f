/*
 * Checks that every menu path named in the shipped help texts, the RTF pages and the HTML manual
 * under data and help, leads to entries that exist in the tree from vociMenuPrincipale. Each
 * top-level caption followed by ">" or "→" starts a path. The rest of the text is then matched
 * entry by entry, going down into a submenu after each further arrow. Ampersand accelerators are
 * stripped from captions before every comparison.
 */
#include "platform/rtf.h"
#include "shell/ui/menu.h"
#include "support/test_env.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace shell::ui;

namespace {

QString senzaAcceleratore(QString testo)
{
    return testo.remove(u'&');
}

// Unlike the form test's helper, this ends every paragraph with "\n", so text runs across
// paragraph ends stay separated.
QString testoRtf(const QByteArray& byte)
{
    platform::RtfDocument doc;
    EXPECT_TRUE(platform::readRtf(byte, doc).ok);
    QString testo;
    for (const platform::RtfParagraph& p : doc.paragraphs) {
        for (const platform::RtfRun& r : p.runs)
            testo += r.text;
        testo += u'\n';
    }
    return testo;
}

struct TestoHelp {
    QString file;
    QString testo;
};

// Every help text the installation ships: the rich-text pages and the HTML manual.
std::vector<TestoHelp> testiHelp()
{
    std::vector<TestoHelp> testi;
    const QString radice = testsupport::sourceRoot();
    for (const QString& cartella : {radice + u"/data"_s, radice + u"/help"_s}) {
        QDirIterator it(cartella, {u"*.rtf"_s, u"*.html"_s}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            QFile file(f);
            // An unreadable file is reported and skipped, so the other texts are still checked.
            if (!file.open(QIODevice::ReadOnly)) {
                ADD_FAILURE() << f.toStdString();
                continue;
            }
            const QByteArray byte = file.readAll();
            testi.push_back(
                {f, f.endsWith(u".rtf"_s)
                        ? testoRtf(byte)
                        : QTextDocumentFragment::fromHtml(QString::fromUtf8(byte)).toPlainText()});
        }
    }
    return testi;
}

// The entry of voci whose caption the text starts with (the longest), else nullptr.
const VoceMenu* voceIniziale(const std::vector<VoceMenu>& voci, QStringView testo)
{
    // The caption must be followed by the end of the text or by a non-alphanumeric character, so
    // "Salva" does not match "Salvataggio". Among the matches, the longest caption wins, so
    // "Salvataggio Periodico" is preferred over "Salvataggio".
    const VoceMenu* trovata = nullptr;
    for (const VoceMenu& v : voci) {
        const QString t = senzaAcceleratore(v.testo);
        if (!testo.startsWith(t))
            continue;
        const QStringView resto = testo.mid(t.size());
        if (!resto.isEmpty() && resto.front().isLetterOrNumber())
            continue;
        if (!trovata || t.size() > senzaAcceleratore(trovata->testo).size())
            trovata = &v;
    }
    return trovata;
}

}  // namespace

// Two help texts sent users to "Utilità > Salvataggio Periodico", an entry the menu never had.
TEST(MenuPrincipaleHelp, Issue71EveryMenuPathAShippedHelpTextNamesExists)
{
    const std::vector<TestoHelp> testi = testiHelp();
    // More than 50 texts are required, so a wrong source root fails here instead of checking
    // nothing.
    ASSERT_GT(testi.size(), 50u);
    int percorsi = 0;
    for (const MenuPrincipale& m : vociMenuPrincipale()) {
        // The lookbehind keeps a caption from matching at the end of a longer word.
        const QRegularExpression inizio(u"(?<![\\w])"_s +
                                        QRegularExpression::escape(senzaAcceleratore(m.testo)) +
                                        u"\\s*(>|→)\\s*"_s);
        for (const TestoHelp& h : testi) {
            auto it = inizio.globalMatch(h.testo);
            while (it.hasNext()) {
                const QRegularExpressionMatch p = it.next();
                ++percorsi;
                QStringView resto = QStringView(h.testo).mid(p.capturedEnd());
                const VoceMenu* v = voceIniziale(m.voci, resto);
                // A submenu: its entry follows after one more ">".
                while (v && !v->voci.empty()) {
                    resto = resto.mid(senzaAcceleratore(v->testo).size());
                    static const QRegularExpression freccia(u"^\\s*(>|→)\\s*"_s);
                    const QRegularExpressionMatch f = freccia.match(resto.toString());
                    // Without a further arrow the path ends at the submenu itself, which counts as
                    // found.
                    if (!f.hasMatch())
                        break;
                    resto = resto.mid(f.capturedLength());
                    v = voceIniziale(v->voci, resto);
                }
                // Reports the file relative to the source root and the path with up to 40
                // characters of what follows.
                EXPECT_NE(v, nullptr)
                    << QDir(testsupport::sourceRoot()).relativeFilePath(h.file).toStdString()
                    << ": " << (p.captured(0) + resto.left(40).toString()).toStdString();
            }
        }
    }
    // The texts do name menu paths: a reading that finds none checks nothing.
    EXPECT_GE(percorsi, 3);
}
