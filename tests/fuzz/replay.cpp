// Replays every fuzz target over the files of its seed corpus, so the ordinary build and
// ctest run them without clang.

#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

// The included list is expanded twice: here it declares a function vvoFuzz_<name> for each listed
// target.
#define VVO_FUZZ_TARGET(name) extern "C" int vvoFuzz_##name(const std::uint8_t*, std::size_t);
#include "fuzz_targets.inc"
#undef VVO_FUZZ_TARGET

namespace {

// One target: its name, which is also its corpus subfolder, and its entry function.
struct Bersaglio {
    const char* nome;
    int (*esegui)(const std::uint8_t*, std::size_t);
};

// The second expansion pairs each name, stringised by #name, with its function.
const Bersaglio bersagli[] = {
#define VVO_FUZZ_TARGET(name) {#name, &vvoFuzz_##name},
#include "fuzz_targets.inc"
#undef VVO_FUZZ_TARGET
};

// Lets gtest print a parameter by its name instead of its bytes.
void PrintTo(const Bersaglio& b, std::ostream* os)
{
    *os << b.nome;
}

class FuzzCorpus : public ::testing::TestWithParam<Bersaglio> {};

// For each target, feeds every file of its corpus folder, in name order, to its entry and expects
// 0. A target that aborts ends the whole test binary.
TEST_P(FuzzCorpus, EverySeedRunsThroughTheReader)
{
    const QDir cartella(QStringLiteral(VVO_FUZZ_CORPUS) + u'/' +
                        QString::fromLatin1(GetParam().nome));
    const QStringList file = cartella.entryList(QDir::Files, QDir::Name);
    // An empty corpus fails the test without stopping it.
    EXPECT_FALSE(file.isEmpty()) << "no seed in " << cartella.path().toStdString();
    for (const QString& nome : file) {
        SCOPED_TRACE(nome.toStdString());
        QFile f(cartella.filePath(nome));
        // An unreadable seed stops only this target's test.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray dati = f.readAll();
        EXPECT_EQ(GetParam().esegui(reinterpret_cast<const std::uint8_t*>(dati.constData()),
                                    static_cast<std::size_t>(dati.size())),
                  0);
    }
}

// Each instance is named after its target, so the test names show which reader failed.
INSTANTIATE_TEST_SUITE_P(Corpus, FuzzCorpus, ::testing::ValuesIn(bersagli),
                         [](const ::testing::TestParamInfo<Bersaglio>& info) {
                             return std::string(info.param.nome);
                         });

}  // namespace
