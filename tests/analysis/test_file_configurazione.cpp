/*
 * Checks the three configuration files together: ~04 balance, ~06 analysis and ~11 search. One
 * test saves each one in a child process whose file size is capped. It checks that a save that
 * cannot finish shows one error message and leaves the old file readable. The other test fills
 * every value line of each file's layout table and requires parse-then-format to return the same
 * bytes.
 */
#include "analysis/configurazione_analisi.h"
#include "analysis/configurazione_bilancio.h"
#include "analysis/configurazione_ricerca.h"
#include "analysis/file_configurazione.h"
#include "cashbook/cassa_fixture.h"
#include "platform/text_file.h"
#include "support/child_process.h"
#include "support/file_bytes.h"

#include <functional>

using namespace Qt::StringLiterals;
using namespace analysis;

namespace {

class FileConfigurazioneTest : public cassatest::CassaTest {};

// salva writes a configuration whose text has n characters; carica loads it and checks that the
// text is empty, that is, that the old file is still there.
struct CasoFileConfigurazione {
    const char* nome;
    std::function<void(const QString&, int)> salva;
    std::function<bool(const QString&)> carica;
};

std::vector<CasoFileConfigurazione> casi()
{
    return {
        {"~04",
         [](const QString& f, int n) {
             ConfigurazioneBilancio c;
             c.annotazione = QString(n, u'x');
             SalvaIn(f, c);
         },
         [](const QString& f) {
             ConfigurazioneBilancio c;
             return CaricaDa(f, c) && c.annotazione.isEmpty();
         }},
        {"~06",
         [](const QString& f, int n) {
             ConfigurazioneAnalisi c;
             c.titolo = QString(n, u'x');
             bvstatis::SalvaIn(f, c);
         },
         [](const QString& f) {
             ConfigurazioneAnalisi c;
             return bvstatis::CaricaDa(f, c) && c.titolo.isEmpty();
         }},
        {"~11",
         [](const QString& f, int n) {
             ConfigurazioneRicerca c;
             c.testoAnnotazione = QString(n, u'x');
             SalvaIn(f, c);
         },
         [](const QString& f) {
             ConfigurazioneRicerca c;
             return CaricaDa(f, c) && c.testoAnnotazione.isEmpty();
         }},
    };
}

// A configuration saved on a full disk said nothing and the user believed it kept.
TEST_F(FileConfigurazioneTest, AFullDiskSaveIsShownAndKeepsTheOldFile)
{
    for (const CasoFileConfigurazione& caso : casi()) {
        SCOPED_TRACE(caso.nome);
        const QString file =
            m_dir.path() + u"/Config"_s + QString::fromLatin1(caso.nome) + u".cfg"_s;
        // The first save, with empty text, must succeed without messages, and its size sets the
        // limit below.
        caso.salva(file, 0);
        ASSERT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
        const QByteArray vecchio = testsupport::readBytes(file);
        ASSERT_FALSE(vecchio.isEmpty());

        // The child's limit is 100 bytes above the old file, too small for a 3000-character text.
        // report carries the recorded messages back to the parent.
        const testsupport::ChildOutcome out = testsupport::runInChild(
            [&](QByteArray& report) {
                caso.salva(file, 3000);
                report = m_rec.texts().join(u'\n').toUtf8();
                return 0;
            },
            rlim_t(vecchio.size() + 100));
        ASSERT_TRUE(out.exited);
        // Exactly one message is expected, and it names the file.
        EXPECT_EQ(out.report, (u"Errore: Nel salvataggio "_s + file).toUtf8());
        // The old bytes stay in place and still load with the empty text.
        EXPECT_EQ(testsupport::readBytes(file), vecchio);
        EXPECT_TRUE(caso.carica(file));
    }
}

TEST_F(FileConfigurazioneTest, EachFileRoundTripsThroughItsTable)
{
    // giro parses and then formats again; totale is the layout's line count, closing line
    // included.
    struct Tabella {
        const char* nome;
        std::span<const base::RigaParametri> righe;
        int totale;
        std::function<QByteArray(QByteArrayView, bool&)> giro;
    };
    const std::vector<Tabella> tabelle = {
        {"~04", tabellaConfigurazioneBilancio(), RigheConfigurazioneBilancio,
         [](QByteArrayView b, bool& e) {
             return formatConfigurazioneBilancio(parseConfigurazioneBilancio(b, e));
         }},
        {"~06", tabellaConfigurazioneAnalisi(), RigheConfigurazioneAnalisi,
         [](QByteArrayView b, bool& e) {
             return formatConfigurazioneAnalisi(parseConfigurazioneAnalisi(b, e));
         }},
        {"~11", tabellaConfigurazioneRicerca(), RigheConfigurazioneRicerca,
         [](QByteArrayView b, bool& e) {
             return formatConfigurazioneRicerca(parseConfigurazioneRicerca(b, e));
         }},
    };
    for (const Tabella& t : tabelle) {
        SCOPED_TRACE(t.nome);
        // ContaRighe over the table must match the declared total.
        EXPECT_EQ(base::ContaRighe(t.righe), t.totale);
        // Every value line filled: ticks "1" or empty, numbers, texts, "S"/"N" lists.
        QStringList righe;
        int n = 0;
        for (const base::RigaParametri& r : t.righe) {
            // FineDati rows add no value lines; n numbers the value lines from 1.
            for (int i = 0; i < r.righe && r.tipo != base::TipoRiga::FineDati; ++i) {
                ++n;
                switch (r.tipo) {
                    case base::TipoRiga::Uno:
                        // Every third tick is left empty, so both forms of tick are covered.
                        righe.append(n % 3 != 0 ? u"1"_s : QString());
                        break;
                    case base::TipoRiga::Testo:
                        righe.append(u"Testo "_s + QString::number(n));
                        break;
                    case base::TipoRiga::SpunteSN:
                        righe.append(u"SNNS"_s);
                        break;
                    case base::TipoRiga::Reale:
                        righe.append(QString::number(n) + u",5"_s);
                        break;
                    default:
                        // The remaining number kinds get whole thousands.
                        righe.append(QString::number(n * 1000));
                        break;
                }
            }
        }
        // Pads with empty lines so that the closing text falls on the last line.
        while (righe.size() < t.totale - 1)
            righe.append(QString());
        righe.append(u"ScNfilVx9Ukj"_s);
        // Lines are joined into single-byte CP1252 text, the form the parsers read.
        const QByteArray bytes = platform::joinCp1252Lines(righe);
        bool errore = false;
        EXPECT_EQ(t.giro(bytes, errore), bytes);
        EXPECT_FALSE(errore);
    }
}

}  // namespace
