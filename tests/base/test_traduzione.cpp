/*
 * Exercises the translation layer through its free functions and the shared state returned by
 * statoTraduzione(). Each test starts from reset state, with data folders inside a fresh temporary
 * directory, and captures presenter output in a recorder. The tests cover these behaviours: with
 * the gate closed every text passes through unchanged and the dictionary file is never touched.
 * Behind the gate, Lingua.dat picks the dictionary column, phrases are split into prefix, core and
 * suffix, and the core is looked up and reframed. In Italian, missing cores are appended to the
 * dictionary file.
 */
#include "base/cartelle.h"
#include "base/messaggi.h"
#include "base/presenter.h"
#include "base/traduzione.h"
#include "platform/state_reset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

using namespace base;

namespace {

// Gives each test an isolated data tree under m_tmp and a recorder that collects every presenter
// message, so tests can assert that nothing was shown.
class Traduzione : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a temporary directory every path below would point at an unintended place, so
        // the test stops here.
        ASSERT_TRUE(m_tmp.isValid());
        // Reset comes before the folders are set, so they are not cleared afterwards; the first
        // test shows the reset state leaves LinguaInterfaccia at -1 and DizionarioDaCaricare true.
        platform::resetAllState();
        // Both folders end with a slash because file paths are built by plain concatenation, as in
        // dizionario().
        cartelle().CartellaDati = m_tmp.path() + u"/Dati/"_s;
        cartelle().CartellaDatiSys = m_tmp.path() + u"/Dati/Sys/"_s;
        // mkpath creates Dati and Dati/Sys in one call.
        QDir().mkpath(cartelle().CartellaDatiSys);
    }
    // Resetting again keeps translation state and folder paths from leaking into later tests.
    void TearDown() override { platform::resetAllState(); }

    // WriteOnly truncates, so each call replaces the whole file; a failed ASSERT returns only from
    // this helper.
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        // A missing file reads as a marker that no real dictionary content can equal, so "file
        // absent" and "file empty" stay distinguishable.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QString dizionario() const { return cartelle().CartellaDati + u"Dizionario_KVZ.dat"_s; }
    void setLanguage(const QByteArray& n)
    {
        // Lingua.dat holds the language number on its first line, ended by CRLF.
        write(cartelle().CartellaDatiSys + u"Lingua.dat"_s, n + "\r\n");
    }
    void writeDictionary()
    {
        // Fields are key|translation per language, so the key itself is column 1. The padded "
        // Esci \t" line checks trimming, "Nome||" gives an empty translation and "Perche'" uses LF
        // only. The last key is a single Windows-1252 byte sequence.
        write(dizionario(),
              "Salva|Save|Guardar|Enregistrer|Speichern|Mio\r\n"
              " Esci \t| Exit |Salir\r\n"
              "Nome||\r\n"
              "Perche'|Why\n"
              "Citt\xE0|City\r\n");
    }
    /// Turns the layer on behind the gate, as the tests' switch allows.
    static void switchOn() { statoTraduzione().attivaPerTest = true; }

    QTemporaryDir m_tmp;
    // Declared before m_guard, so the recorder is built first and outlives the guard that installs
    // it.
    RecordingPresenter m_rec;
    ScopedPresenter m_guard{&m_rec};
};

}  // namespace

TEST_F(Traduzione, GateIsOffAndEveryTextPassesUnchanged)
{
    writeDictionary();
    const QByteArray before = read(dizionario());
    setLanguage("2");
    // Collection is turned on so that it is shown not to open the gate by itself.
    statoTraduzione().RaccoltaFrasiOk = true;
    EXPECT_FALSE(TraduzioneAttiva());
    EXPECT_FALSE(translationLayerOn());
    const std::vector<QString> cases = {
        u""_s,
        u"a"_s,
        u"&"_s,
        u"&Salva"_s,
        u"Salva"_s,
        u"  Nome:"_s,
        u"Salva & Esci"_s,
        u"Nuova frase"_s,
        u"Perch\u00e9?"_s,
        u"  "_s,
    };
    for (const QString& s : cases) {
        SCOPED_TRACE(s.toStdString());
        EXPECT_EQ(TraduciFrase(s), s);
        EXPECT_EQ(Traduci(s), s);
    }
    // The dictionary is neither read nor written.
    EXPECT_TRUE(statoTraduzione().DizionarioDaCaricare);
    EXPECT_EQ(statoTraduzione().NumFrasiDizionario, 0);
    // -1 is the reset value, so Lingua.dat was never read either.
    EXPECT_EQ(statoTraduzione().LinguaInterfaccia, -1);
    EXPECT_EQ(read(dizionario()), before);
    EXPECT_TRUE(m_rec.entries.empty());
}

TEST_F(Traduzione, DictionaryIsNeverWrittenWithTheGateOff)
{
    // Language and collection are both preset, yet without switchOn no dictionary file is created.
    statoTraduzione().RaccoltaFrasiOk = true;
    statoTraduzione().LinguaInterfaccia = 1;
    EXPECT_EQ(TraduciFrase(u"Nuova frase"_s), u"Nuova frase"_s);
    EXPECT_FALSE(QFileInfo::exists(dizionario()));
}

TEST_F(Traduzione, TraduciCorniceFramesNonBlankTexts)
{
    // Blank input, whitespace included, gives an empty string. Otherwise one space is added on
    // each side without trimming first, so " Dati" becomes "  Dati ".
    const std::vector<std::pair<QString, QString>> cases = {
        {u"   "_s, u""_s},          {u""_s, u""_s}, {u"\t\r\n "_s, u""_s}, {u"Dati"_s, u" Dati "_s},
        {u" Dati"_s, u"  Dati "_s},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in.toStdString());
        EXPECT_EQ(TraduciCornice(in), out);
    }
}

TEST_F(Traduzione, LeggiLinguaReadsTheFirstLine)
{
    // The first line is parsed after trimming; zero, negative, non-numeric or empty content gives
    // 1, and any second line is ignored.
    const std::vector<std::pair<QByteArray, int>> cases = {
        {"3\r\n", 3}, {"0\r\n", 1},      {"-2\r\n", 1}, {"abc\r\n", 1},
        {"", 1},      {"5\r\n2\r\n", 5}, {" 4 \n", 4},
    };
    const QString path = cartelle().CartellaDatiSys + u"Lingua.dat"_s;
    for (const auto& [content, expected] : cases) {
        SCOPED_TRACE(content.toStdString());
        write(path, content);
        LeggiLingua();
        EXPECT_EQ(statoTraduzione().LinguaInterfaccia, expected);
    }
    // A missing Lingua.dat also falls back to 1.
    QFile::remove(path);
    LeggiLingua();
    EXPECT_EQ(statoTraduzione().LinguaInterfaccia, 1);

    // The upper-case file name is expected to be found as well.
    write(cartelle().CartellaDatiSys + u"LINGUA.DAT"_s, "3\r\n");
    LeggiLingua();
    EXPECT_EQ(statoTraduzione().LinguaInterfaccia, 3);
    EXPECT_TRUE(m_rec.entries.empty());
}

// The prefix runs up to the first letter and the suffix starts after the last letter, so "(Conto
// n. 3)" keeps "Conto n" as its core.
TEST_F(Traduzione, DividiFraseSplitsAtTheFirstAndLastLetter)
{
    struct Case {
        QString frase;
        QString prefisso, nucleo, suffisso;
    };
    // Accented letters count as letters, and a string without letters goes entirely into the
    // prefix.
    const std::vector<Case> cases = {
        {u"  Nome:"_s, u"  "_s, u"Nome"_s, u":"_s},
        {u"Salva"_s, u""_s, u"Salva"_s, u""_s},
        {u"(Conto n. 3)"_s, u"("_s, u"Conto n"_s, u". 3)"_s},
        {u"\u00e8 vero!"_s, u""_s, u"\u00e8 vero"_s, u"!"_s},
        {u"123"_s, u"123"_s, u""_s, u""_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frase.toStdString());
        const PartiFrase p = DividiFrase(c.frase);
        EXPECT_EQ(p.prefisso, c.prefisso);
        EXPECT_EQ(p.nucleo, c.nucleo);
        EXPECT_EQ(p.suffisso, c.suffisso);
    }
    // The core is cut to 1000 characters.
    EXPECT_EQ(DividiFrase(QString(1500, u'x')).nucleo.size(), 1000);
}

TEST_F(Traduzione, BehindTheGateFramesTheTranslationWithPrefixAndSuffix)
{
    writeDictionary();
    setLanguage("2");
    switchOn();
    // The translated core is put back between the original prefix and suffix, but the '&'
    // accelerator is dropped. Lookup goes by upper-case letters, and an empty translation returns
    // the input unchanged. Texts with no match or no letters also pass through.
    const std::vector<std::pair<QString, QString>> cases = {
        {u"Salva"_s, u"Save"_s},
        {u"&Salva"_s, u"Save"_s},
        {u"  Salva:"_s, u"  Save:"_s},
        {u"(Esci)"_s, u"(Exit)"_s},
        {u"SALVA"_s, u"Save"_s},       // found by its letters in upper case
        {u"Perch\u00e9"_s, u"Why"_s},  // accents spelled with an apostrophe
        {u"Nome:"_s, u"Nome:"_s},      // empty translation: the core
        {u"Citt\u00e0"_s, u"City"_s},  // Windows-1252 key
        {u"Altro testo"_s, u"Altro testo"_s},
        {u"12,50"_s, u"12,50"_s},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in.toStdString());
        EXPECT_EQ(TraduciFrase(in), out);
    }
    EXPECT_EQ(TraduciCornice(u"Salva"_s), u" Save "_s);
    // The first call loaded the dictionary, read all five lines and took language 2 from
    // Lingua.dat.
    EXPECT_FALSE(statoTraduzione().DizionarioDaCaricare);
    EXPECT_EQ(statoTraduzione().NumFrasiDizionario, 5);
    EXPECT_EQ(statoTraduzione().LinguaInterfaccia, 2);
    EXPECT_TRUE(m_rec.entries.empty());
}

TEST_F(Traduzione, LoadingTakesTheColumnOfTheLanguage)
{
    writeDictionary();
    const std::vector<std::pair<QByteArray, QString>> cases = {
        {"1", u"Salva"_s},
        {"3", u"Guardar"_s},
        {"5", u"Speichern"_s},
        {"6", u"Mio"_s},
    };
    for (const auto& [lingua, expected] : cases) {
        SCOPED_TRACE(lingua.toStdString());
        setLanguage(lingua);
        // Called directly, without the gate; each call reloads the file with the current language.
        CaricaDizionario();
        EXPECT_EQ(statoTraduzione().FrasiDizionario.value(0), u"Salva"_s);
        EXPECT_EQ(statoTraduzione().TraduzioniDizionario.value(0), expected);
        // The second key is stored trimmed of its spaces and tab.
        EXPECT_EQ(statoTraduzione().FrasiDizionario.value(1), u"Esci"_s);
    }
    // With no file the load leaves empty lists and a zero count.
    QFile::remove(dizionario());
    CaricaDizionario();
    EXPECT_EQ(statoTraduzione().NumFrasiDizionario, 0);
    EXPECT_TRUE(statoTraduzione().FrasiDizionario.isEmpty());
}

TEST_F(Traduzione, LoadingStopsAtTheCapacity)
{
    // Keys made of letters only: digits would be cut off as a suffix.
    const auto key = [](int i) {
        // Appends i in base 26 as letters, lowest digit first: 27 gives "Frasebb" and 26 gives
        // "Fraseab".
        QByteArray k = "Frase";
        for (; i > 0; i /= 26)
            k += char('a' + i % 26);
        return k;
    };
    QByteArray bytes;
    // Five lines more than the capacity are written, so the load must stop early.
    for (int i = 1; i <= MaxFrasiDizionario + 5; ++i)
        bytes += key(i) + "|T" + QByteArray::number(i) + "\r\n";
    write(dizionario(), bytes);
    setLanguage("2");
    switchOn();
    // Entry 6000 is the last one kept and 6001 is not found, so the expectations depend on
    // MaxFrasiDizionario being 6000.
    EXPECT_EQ(TraduciFrase(QString::fromLatin1(key(6000))), u"T6000"_s);
    EXPECT_EQ(TraduciFrase(QString::fromLatin1(key(6001))), QString::fromLatin1(key(6001)));
    EXPECT_EQ(statoTraduzione().NumFrasiDizionario, MaxFrasiDizionario);
}

TEST_F(Traduzione, CollectsMissingPhrasesInItalian)
{
    switchOn();
    setLanguage("1");
    statoTraduzione().RaccoltaFrasiOk = true;
    // Only the core "Nuova frase" is collected, both into memory and as a new line of the file,
    // which is created here.
    EXPECT_EQ(TraduciFrase(u" Nuova frase:"_s), u" Nuova frase:"_s);
    EXPECT_EQ(TraduciFrase(u"Nuova frase"_s), u"Nuova frase"_s);  // now a key: not added again
    // A control-like name is not collected.
    EXPECT_EQ(TraduciFrase(u"Button1"_s), u"Button1"_s);
    EXPECT_EQ(TraduciFrase(u"Citt\u00e0"_s), u"Citt\u00e0"_s);
    // The accented key is written as one Windows-1252 byte, each line ended by CRLF.
    EXPECT_EQ(read(dizionario()), "Nuova frase\r\nCitt\xE0\r\n");
    EXPECT_EQ(statoTraduzione().NumFrasiDizionario, 2);

    // Another language collects nothing.
    statoTraduzione().LinguaInterfaccia = 2;
    EXPECT_EQ(TraduciFrase(u"Altra"_s), u"Altra"_s);
    EXPECT_EQ(statoTraduzione().NumFrasiDizionario, 2);
    EXPECT_TRUE(m_rec.entries.empty());
}

// The phrase was glued to a last line without its end and lost at the next load.
TEST_F(Traduzione, CollectedPhraseAfterAnUnendedLastLineReadsBackAsAKey)
{
    switchOn();
    setLanguage("1");
    // The file's last line has no line end.
    write(dizionario(), "Totale|Tot");
    statoTraduzione().RaccoltaFrasiOk = true;
    EXPECT_EQ(TraduciFrase(u"Nuova frase"_s), u"Nuova frase"_s);
    // A CRLF is written before the new phrase, so it lands on its own line.
    EXPECT_EQ(read(dizionario()), "Totale|Tot\r\nNuova frase\r\n");
    CaricaDizionario();
    EXPECT_EQ(statoTraduzione().FrasiDizionario, (QStringList{u"Totale"_s, u"Nuova frase"_s}));
}

TEST_F(Traduzione, CollectingBeyondTheCapacityShowsTheError)
{
    switchOn();
    statoTraduzione().RaccoltaFrasiOk = true;
    StatoTraduzione& st = statoTraduzione();
    // Marking the dictionary as loaded makes the lookup use the lists filled below instead of
    // reading the missing file.
    st.DizionarioDaCaricare = false;
    st.LinguaInterfaccia = 1;
    for (int i = 0; i < MaxFrasiDizionario; ++i) {
        st.FrasiDizionario.append(u"K"_s + QString::number(i));
        st.TraduzioniDizionario.append(u"K"_s + QString::number(i));
    }
    st.NumFrasiDizionario = MaxFrasiDizionario;
    // At capacity the phrase is still appended to the file, but memory is left unchanged and an
    // error is shown.
    EXPECT_EQ(TraduciFrase(u"Ultima frase"_s), u"Ultima frase"_s);
    EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Superata capienza Dizionario"_s});
    EXPECT_EQ(st.NumFrasiDizionario, MaxFrasiDizionario);
    EXPECT_EQ(st.FrasiDizionario.size(), MaxFrasiDizionario);
    EXPECT_EQ(read(dizionario()), "Ultima frase\r\n");
}

TEST_F(Traduzione, FraseDaRaccogliereSkipsControlNames)
{
    // The case table fixes which names are taken as control names rather than phrases; blanks are
    // rejected too.
    const std::vector<std::pair<QString, bool>> cases = {
        {u"Salva"_s, true},   {u" "_s, false},       {u""_s, false},        {u"Button1"_s, false},
        {u"label3"_s, false}, {u"JvSpeed"_s, false}, {u"Editore"_s, false}, {u"Pannello"_s, true},
    };
    for (const auto& [s, expected] : cases) {
        SCOPED_TRACE(s.toStdString());
        EXPECT_EQ(FraseDaRaccogliere(s), expected);
    }
}

TEST_F(Traduzione, SoloLettereMaiuscoleKeepsAsciiLetters)
{
    // Only ASCII letters survive, upper-cased; the accented letter, apostrophe, digits and
    // punctuation are dropped.
    EXPECT_EQ(SoloLettereMaiuscole(u"Perch\u00e9 l'IVA, 22%?"_s), u"PERCHLIVA"_s);
}

TEST_F(Traduzione, LanguageStampTranslatesOnlyOnceBehindTheGate)
{
    // DaTradurreConTimbro returns true once per language by storing the language in the stamp;
    // with the gate off it returns false and leaves the stamp alone.
    int stamp = 0;
    EXPECT_FALSE(DaTradurreConTimbro(stamp));
    EXPECT_EQ(stamp, 0);

    switchOn();
    statoTraduzione().LinguaInterfaccia = 2;
    EXPECT_TRUE(DaTradurreConTimbro(stamp));
    EXPECT_EQ(stamp, 2);
    EXPECT_FALSE(DaTradurreConTimbro(stamp));

    statoTraduzione().LinguaInterfaccia = 1;
    // A changed stamp, like a changed language, makes the next call translate again.
    stamp = -1;
    EXPECT_TRUE(DaTradurreConTimbro(stamp));
    EXPECT_EQ(stamp, 1);
    EXPECT_FALSE(DaTradurreConTimbro(stamp));
}
