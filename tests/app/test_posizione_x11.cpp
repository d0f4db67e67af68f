#include "platform/text_file.h"
#include "support/test_env.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using namespace Qt::StringLiterals;

QT_BEGIN_NAMESPACE
// Readable failures.
inline void PrintTo(const QPoint& p, std::ostream* os)
{
    *os << p.x() << "," << p.y();
}
QT_END_NAMESPACE

namespace {

struct Avvio {
    QPoint telaio;
    QPoint interno;
    QString file;
};

// Three starts of the program in a row on a real X server with a window manager that adds
// the frame once the window is mapped (openbox), each closed by the user once on screen.
std::vector<Avvio> treAvvii(const QString& base, QString& uscita, bool& senzaTelaio)
{
    const QString xvfb = QStandardPaths::findExecutable(u"xvfb-run"_s);
    const QString openbox = QStandardPaths::findExecutable(u"openbox"_s);
    QTemporaryDir dir;
    const QString script = dir.filePath(u"avvii.sh"_s);
    QFile f(script);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("for i in 1 2 3; do \"$VVO_PROBE\" || break; done\n\"$VVO_OPENBOX\" --exit\n");
    f.close();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"VVO_BASE"_s, base);
    env.insert(u"VVO_DATA"_s, testsupport::sourceRoot() + u"/data"_s);
    env.insert(u"VVO_PROBE"_s, QCoreApplication::applicationDirPath() + u"/app_finestra_probe"_s);
    env.insert(u"VVO_OPENBOX"_s, openbox);
    env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    env.remove(u"DISPLAY"_s);
    env.remove(u"WAYLAND_DISPLAY"_s);
    p.setProcessEnvironment(env);
    p.start(xvfb, {u"-a"_s, u"-s"_s, u"-screen 0 1366x768x24"_s, openbox, u"--startup"_s,
                   u"sh "_s + script});
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
    }
    uscita = QString::fromUtf8(p.readAllStandardOutput());
    std::vector<Avvio> avvii;
    Avvio a;
    for (const QString& riga : uscita.split(u'\n')) {
        const QStringList c = riga.split(u' ');
        if (c.value(0) == u"senzatelaio"_s)
            senzaTelaio = true;
        if ((c.value(0) == u"telaio"_s || c.value(0) == u"senzatelaio"_s) && c.size() == 6) {
            a.telaio = QPoint(c[1].toInt(), c[2].toInt());
            a.interno = QPoint(c[4].toInt(), c[5].toInt());
        } else if (c.value(0) == u"file"_s) {
            a.file = riga.mid(5);
            avvii.push_back(a);
            a = {};
        }
    }
    return avvii;
}

// An empty base folder (a new installation), or one that already ran, with its cash book and
// the main window's position file.
void preparaBase(const QTemporaryDir& base, const QStringList& filePos)
{
    if (filePos.isEmpty())
        return;
    QDir().mkpath(base.filePath(u"Dati/Sys"_s));
    QDir().mkpath(base.filePath(u"Altri/Tmp"_s));
    QDir().mkpath(base.filePath(u"Dati/Archivi"_s));
    const QDir dati(testsupport::sourceRoot() + u"/data"_s);
    for (const QString& f : dati.entryList(QDir::Files))
        QFile::copy(dati.filePath(f), base.filePath(u"Dati/Archivi/"_s + f));
    EXPECT_TRUE(platform::writeTextLines(base.filePath(u"Dati/Sys/Form1.pos"_s), filePos).ok);
}

TEST(PosizioneX11, Issue80_MainWindowOpensWhereItWasWithItsCaptionOnTheScreen)
{
    if (QStandardPaths::findExecutable(u"xvfb-run"_s).isEmpty() ||
        QStandardPaths::findExecutable(u"openbox"_s).isEmpty())
        GTEST_SKIP() << "needs xvfb-run and openbox";

    struct Caso {
        const char* nome;
        QStringList filePos;  // empty: a new installation
    };
    // The second file is what three starts of the climbing window left behind: the frame's
    // top 19 pixels above the screen.
    const Caso casi[] = {
        {"new installation", {}},
        {"caption left above the screen", {u"1000"_s, u"700"_s, u"-19"_s, u"180"_s, u"0"_s}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // A start on which the window manager never told the frame (on a loaded machine)
        // proves nothing: the three starts are made again.
        QString uscita;
        std::vector<Avvio> avvii;
        bool senzaTelaio = false;
        for (int tentativo = 0; tentativo < 3; ++tentativo) {
            QTemporaryDir base;
            preparaBase(base, caso.filePos);
            senzaTelaio = false;
            avvii = treAvvii(base.path() + u'/', uscita, senzaTelaio);
            if (!senzaTelaio)
                break;
        }
        if (senzaTelaio)
            GTEST_SKIP() << "the window manager never told the frame: " << uscita.toStdString();
        ASSERT_EQ(avvii.size(), 3u) << uscita.toStdString();
        for (const Avvio& a : avvii) {
            EXPECT_GE(a.telaio.y(), 0) << uscita.toStdString();
            EXPECT_GE(a.telaio.x(), 0);
            // The window as the user left it: its place and its file.
            EXPECT_EQ(a.telaio, avvii[0].telaio) << uscita.toStdString();
            EXPECT_EQ(a.interno, avvii[0].interno) << uscita.toStdString();
            EXPECT_EQ(a.file.toStdString(), avvii[0].file.toStdString());
        }
    }
}

}  // namespace
