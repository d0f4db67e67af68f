/*
 * Checks the saved-mail file: ScriviDatiEmail writes a DatiEmail as CP1252 lines with CRLF
 * endings, and LeggiDatiEmailDa reads it back. The path-based read and save add error logging. The
 * layout is a header of fields, blank reserved lines, a marker line, the body, and the marker
 * again to close it. Further tests cover rapid-key text, short or cut files, the RTF check of a
 * body and the default mail for documents.
 */
#include "base/cartelle.h"
#include "base/log_io.h"
#include "mail/dati_email.h"
#include "platform/file_faults.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

mail::DatiEmail esempio()
{
    // This sample has a euro sign in the subject, cc on, ccn off, two rapid keys (one name holding
    // "|") and a three-line RTF body.
    mail::DatiEmail d;
    d.oggetto = u"Offerta €"_s;
    d.ccOk = true;
    d.cc = u"c@x.it"_s;
    d.ccnOk = false;
    d.a = u"a@x.it"_s;
    mail::TastiRapidi t;
    t[0] = {u"/home/u/Sollecito.Tem"_s, u"Sollecito"_s};
    t[4] = {u"/home/u/Auguri.Tem"_s, u"Auguri | Natale"_s};
    d.tastiRapidi = mail::TestoTastiRapidi(t);
    d.corpo = {u"{\\rtf1\\ansi"_s, u"{\\b Gentile} Cliente\\par"_s, u"}"_s};
    return d;
}

TEST(DatiEmail, FileLayoutAndRoundTrip)
{
    const mail::DatiEmail d = esempio();
    const QByteArray bytes = mail::ScriviDatiEmail(d);
    const QStringList righe = platform::splitCp1252Lines(bytes);
    // 68 header lines (the marker at index 67), 3 body lines and the closing marker.
    ASSERT_EQ(righe.size(), 68 + 3 + 1);
    EXPECT_EQ(righe[0], u"Offerta €"_s);
    // cc on is written as "1", and the disabled ccn leaves index 3 empty.
    EXPECT_EQ(righe[1], u"1"_s);
    EXPECT_EQ(righe[3], QString());
    for (int i = 7; i < 67; ++i)
        EXPECT_TRUE(righe[i].isEmpty()) << i;
    EXPECT_EQ(righe[67], u"ScNf349ilVx9Ukj"_s);
    EXPECT_EQ(righe.last(), u"ScNf349ilVx9Ukj"_s);
    // The euro sign is written as the single CP1252 byte 0x80.
    EXPECT_TRUE(bytes.startsWith("Offerta \x80\r\n1\r\nc@x.it\r\n\r\n\r\na@x.it\r\n"));

    const mail::DatiEmail letto = mail::LeggiDatiEmailDa(bytes);
    EXPECT_EQ(letto, d);
    // Reading and writing again gives identical bytes.
    EXPECT_EQ(mail::ScriviDatiEmail(letto), bytes);
    const mail::TastiRapidi tasti = mail::LeggiTestoTastiRapidi(letto.tastiRapidi);
    EXPECT_EQ(tasti[0].nome, u"Sollecito"_s);
    // The "|" in a key name is read back as a blank.
    EXPECT_EQ(tasti[4].nome, u"Auguri   Natale"_s);
    EXPECT_EQ(tasti[4].file, u"/home/u/Auguri.Tem"_s);
}

TEST(DatiEmail, ReaderFindsTheMarkerAndSurvivesACutShortFile)
{
    struct Caso {
        const char* nome;
        QByteArray bytes;
        QString oggetto;
        bool ccOk;
        QStringList corpo;
    };
    // The marker is found wherever it falls, so fewer reserved lines still work. "1 " with a
    // trailing blank is not read as on, while "1" is. LF endings are accepted and the body stops
    // at the second marker. A file cut in the header keeps what was read, and empty input gives
    // defaults.
    const std::vector<Caso> casi = {
        {"few reserved lines",
         "Ogg\r\n1 \r\ncc\r\n\r\n\r\n\r\n\r\n\r\nScNf349ilVx9Ukj\r\nriga\r\n"
         "ScNf349ilVx9Ukj\r\ndopo\r\n",
         u"Ogg"_s,
         false,
         {u"riga"_s}},
        {"LF only",
         "Ogg\n1\ncc\n\n\n\n\nScNf349ilVx9Ukj\na\nb\n",
         u"Ogg"_s,
         true,
         {u"a"_s, u"b"_s}},
        {"cut in the header", "Ogg\r\n1\r\nc", u"Ogg"_s, true, {}},
        {"empty", "", QString(), false, {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const mail::DatiEmail d = mail::LeggiDatiEmailDa(c.bytes);
        EXPECT_EQ(d.oggetto, c.oggetto);
        EXPECT_EQ(d.ccOk, c.ccOk);
        EXPECT_EQ(d.corpo, c.corpo);
    }
}

TEST(DatiEmail, FilesByPath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(u"Prova.Tem"_s);
    mail::DatiEmail d;
    // Both a missing file and a blank path fail to read.
    EXPECT_FALSE(mail::LeggiFileDatiEmail(file, d));
    EXPECT_FALSE(mail::LeggiFileDatiEmail(u"  "_s, d));
    ASSERT_TRUE(mail::SalvaFileDatiEmail(u" "_s, esempio()));
    ASSERT_TRUE(mail::SalvaFileDatiEmail(file, esempio()));
    ASSERT_TRUE(mail::LeggiFileDatiEmail(file, d));
    EXPECT_EQ(d, esempio());
    // The sample's RTF lines count as RTF, and plain text does not.
    EXPECT_TRUE(mail::CorpoRtf(d.corpo));
    EXPECT_FALSE(mail::CorpoRtf({u"testo"_s}));
}

// A saved-mail file that does not open, and a save that fails, are written to the error log
// under the routine's own tag.
TEST(DatiEmail, Issue99_AFileThatDoesNotOpenOrSaveIsLogged)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    platform::resetAllState();
    base::cartelle().CartellaDatiSys = dir.path() + u"/Sys/"_s;
    QDir().mkpath(base::cartelle().CartellaDatiSys);
    // With diagnosticMode on, errors are written to ErrDebug.dat in the CartellaDatiSys folder.
    base::statoLogIO().diagnosticMode = true;
    const QString log = base::cartelle().CartellaDatiSys + u"ErrDebug.dat"_s;
    const auto letto = [&log] {
        QFile f(log);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    };

    const QString mancante = dir.filePath(u"Mancante.Tem"_s);
    const QString cartella = dir.filePath(u"Cartella.Tem"_s);
    ASSERT_TRUE(QDir().mkdir(cartella));
    // A missing file and a folder both fail to open. The output is reset to an empty DatiEmail,
    // and the log line names the path.
    for (const QString& file : {mancante, cartella}) {
        SCOPED_TRACE(file.toStdString());
        mail::DatiEmail d = esempio();
        EXPECT_FALSE(mail::LeggiFileDatiEmail(file, d));
        EXPECT_EQ(d, mail::DatiEmail{});
        EXPECT_TRUE(letto().contains(u"@ read LeggiDatiEmail >>> "_s + file + u" Errore IO  = "_s))
            << letto().toStdString();
    }

    const QString file = dir.filePath(u"Salvato.Tem"_s);
    ASSERT_TRUE(mail::SalvaFileDatiEmail(file, esempio()));
    // A successful save leaves no error line.
    EXPECT_FALSE(letto().contains(u"@ write SalvaDatiEmail"_s));
    mail::DatiEmail altro = esempio();
    altro.oggetto = u"Altro"_s;
    // The fault is injected for this save only and turned off right after.
    platform::injectFileFault(1);
    EXPECT_FALSE(mail::SalvaFileDatiEmail(file, altro).ok);
    platform::injectFileFault(0);
    EXPECT_TRUE(letto().contains(u"@ write SalvaDatiEmail Errore IO  = "_s))
        << letto().toStdString();
    mail::DatiEmail d;
    ASSERT_TRUE(mail::LeggiFileDatiEmail(file, d));
    // The failed save left the earlier file intact.
    EXPECT_EQ(d, esempio());
    // Reset so the changed folders and log mode do not reach later tests.
    platform::resetAllState();
}

TEST(DatiEmail, DefaultDocumentMail)
{
    struct Caso {
        int tipo;
        QString nome;
        QString oggetto;
        QString frase;
    };
    // Types 1, 4, 6 and 7 each have their own subject and sentence. Type 0 with no name falls back
    // to the invoice texts.
    const std::vector<Caso> casi = {
        {1, u"Fattura"_s, u"Invio Fattura in Pdf"_s,
         u"Con la presente Le invio in allegato il documento relativo al Suo ultimo acquisto."_s},
        {4, u"Preventivo"_s, u"Invio Preventivo in Pdf"_s,
         u"Con la presente Le invio in allegato il Preventivo da Lei richiesto."_s},
        {6, u"Ddt"_s, u"Invio Ddt in Pdf"_s,
         u"Con la presente Le invio in allegato il riepilogo del documento relativo al nostro "
         u"ultimo acquisto."_s},
        {7, u"Ordine"_s, u"Invio Ordine in Pdf"_s,
         u"Con la presente Le invio in allegato il nostro ordine di acquisto."_s},
        {0, QString(), u"Invio Fattura in Pdf"_s,
         u"Con la presente Le invio in allegato il documento relativo al Suo ultimo acquisto."_s},
    };
    // Only the first header entry is set, yet each of the eight still ends in CRLF after the rule
    // line.
    std::array<QString, 8> intestazione;
    intestazione[0] = u"Ditta Rossi"_s;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.tipo);
        const mail::MailDefault m =
            mail::MailDocumentoDefault(c.tipo, c.nome, {u"F1"_s, u"F2"_s, u"F3"_s}, intestazione);
        EXPECT_EQ(m.oggetto, c.oggetto);
        EXPECT_EQ(m.testo, u"Gentile Cliente,\r\n"_s + c.frase +
                               u"\r\n\r\nCordiali saluti.\r\nF1\r\nF2\r\nF3\r\n\r\n"
                               u"__________________________\r\nDitta Rossi\r\n\r\n\r\n\r\n\r\n\r\n"
                               u"\r\n\r\n"_s);
    }
}

}  // namespace

// A long plain-text body keeps every line, blank ones too: the end line alone closes it.
TEST(DatiEmail, ALongBodyWithBlankLinesRoundTripsByteForByte)
{
    mail::DatiEmail d = esempio();
    d.corpo.clear();
    // Every third line, starting at 0, is empty (150 in all), so blank lines inside the body must
    // not end it.
    for (int i = 0; i < 450; ++i)
        d.corpo += i % 3 == 0 ? QString() : u"riga "_s + QString::number(i);
    const QByteArray bytes = mail::ScriviDatiEmail(d);
    // 68 header lines, 450 body lines and the closing marker.
    EXPECT_EQ(platform::splitCp1252Lines(bytes).size(), 68 + 450 + 1);
    const mail::DatiEmail letto = mail::LeggiDatiEmailDa(bytes);
    EXPECT_EQ(letto.corpo, d.corpo);
    EXPECT_EQ(mail::ScriviDatiEmail(letto), bytes);

    // A body made only of blank lines must also come back unchanged.
    d.corpo = {QString(), QString()};
    const QByteArray vuote = mail::ScriviDatiEmail(d);
    EXPECT_EQ(mail::LeggiDatiEmailDa(vuote).corpo, d.corpo);
    EXPECT_EQ(mail::ScriviDatiEmail(mail::LeggiDatiEmailDa(vuote)), vuote);
}
