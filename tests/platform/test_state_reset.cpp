#include "platform/state_reset.h"
#include "support/test_env.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

std::vector<int>& resetOrder()
{
    static std::vector<int> order;
    return order;
}

struct First {
    int value = 1;
    QString text = u"start"_s;
};

First& first()
{
    static const platform::StateReset reset{[] {
        resetOrder().push_back(1);
        first() = {};
    }};
    static First s;
    return s;
}

struct Second {
    int value = 2;
};

Second& second()
{
    static const platform::StateReset reset{[] {
        resetOrder().push_back(2);
        second() = {};
    }};
    static Second s;
    return s;
}

int& touchedOnlyByAReset()
{
    static const platform::StateReset reset{[] { touchedOnlyByAReset() = 0; }};
    static int s = 0;
    return s;
}

struct Third {
    int value = 3;
};

// Its reset reaches an accessor never used before, as a window's destructor may.
Third& third()
{
    static const platform::StateReset reset{[] {
        third() = {};
        touchedOnlyByAReset() = 7;
    }};
    static Third s;
    return s;
}

}  // namespace

TEST(StateReset, RegistersAtFirstUseOnceAndPutsStatesBack)
{
    const std::size_t before = platform::registeredStateResets();
    first().value = 10;
    first().text = u"changed"_s;
    second().value = 20;
    EXPECT_EQ(platform::registeredStateResets(), before + 2);
    first();
    second().value = 21;
    EXPECT_EQ(platform::registeredStateResets(), before + 2);

    resetOrder().clear();
    platform::resetAllState();
    EXPECT_EQ(first().value, 1);
    EXPECT_EQ(first().text, u"start"_s);
    EXPECT_EQ(second().value, 2);
    // The latest registered goes first.
    EXPECT_EQ(resetOrder(), (std::vector<int>{2, 1}));
    EXPECT_EQ(platform::registeredStateResets(), before + 2);
}

TEST(StateReset, AnAccessorFirstUsedByAResetIsResetInTheSameCall)
{
    third().value = 30;
    platform::resetAllState();
    EXPECT_EQ(third().value, 3);
    EXPECT_EQ(touchedOnlyByAReset(), 0);
}

// Every function-local static of the program registers its reset, so one call puts the
// whole program back as at start. The few listed here hold no per-run data.
TEST(StateReset, EveryFunctionLocalStaticInTheProgramRegistersItsReset)
{
    const QString src = QDir::cleanPath(testsupport::sourceRoot() + u"/src"_s);
    ASSERT_TRUE(QFileInfo(src).isDir()) << src.toStdString();
    const QStringList exempt = {
        // The registry itself.
        u"platform/state_reset.cpp: Registry r"_s,
        // The dialog presenter the application installs; it keeps nothing between calls.
        u"base/ui/form_domand.cpp: PresenterDialoghi presenter"_s,
        // Mirrors the totals locks alive in this process; each lock removes its own entry.
        u"cashbook/saldi.cpp: std::set<QString> held"_s,
        // A live print preview points at it, so it is never replaced.
        u"report/ui/form_anteprima_st.cpp: QPrinter stampante"_s,
    };
    static const QRegularExpression variable(
        uR"(^\s+static\s+(?!const\b|constexpr\b|inline\b)(.*?)\s*(?:[({=].*)?;\s*$)"_s);

    QStringList missing;
    int seen = 0;
    QDirIterator it(src, {u"*.cpp"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
        const QString rel = QDir(src).relativeFilePath(path);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QRegularExpressionMatch m = variable.match(lines[i]);
            if (!m.hasMatch())
                continue;
            ++seen;
            const QString what = rel + u": "_s + m.captured(1);
            if (exempt.contains(what))
                continue;
            bool registered = false;
            for (qsizetype j = i - 1; j >= 0 && lines[j] != u"{"_s; --j)
                registered = registered || lines[j].contains(u"platform::StateReset"_s);
            if (!registered)
                missing.append(what);
        }
    }
    EXPECT_GT(seen, 50);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u'\n').toStdString();
}
