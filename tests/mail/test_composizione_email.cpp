/*
 * Checks the e-mail composing helpers: attachment lists, the attachment name toggled in the
 * subject, and the subject and attachment taken from body lines. It also covers the signed .p7m
 * copy of an invoice, the PEC attachments folder, saving rapid keys into a caller's mail file and
 * the account-change permission. Global state is reset before and after each test. Each test gets
 * its own temporary folder, where crea makes empty files.
 */
#include "base/avvio.h"
#include "base/cartelle.h"
#include "mail/composizione_email.h"
#include "mail/stato_email.h"
#include "platform/state_reset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

class ComposizioneEmail : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The temporary folder must exist before any file is created in it.
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
    }
    // Reset on exit as well, because tests change global folders and services.
    void TearDown() override { platform::resetAllState(); }

    QString crea(const QString& relativo) const
    {
        const QString percorso = m_dir.filePath(relativo);
        // Parent folders are created first, so nested paths such as "X/Anno_2024/F1.xml.p7m" work.
        QDir().mkpath(QFileInfo(percorso).path());
        QFile f(percorso);
        // Opening for writing creates an empty file, which is closed when f goes out of scope.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return percorso;
    }

    QTemporaryDir m_dir;
};

TEST_F(ComposizioneEmail, AttachmentLinesLoseTheirBlankEdgesAndBlankLines)
{
    // Entries are split on the given separator, trimmed, and blank ones are dropped. Without a
    // separator, lines are split on newlines.
    EXPECT_EQ(mail::RigheAllegati(u" /a.pdf |  | /b c.pdf|"_s, u'|'),
              (QStringList{u"/a.pdf"_s, u"/b c.pdf"_s}));
    EXPECT_EQ(mail::RigheAllegati(u"\n /a.pdf\n\t\n"_s), QStringList{u"/a.pdf"_s});
    EXPECT_TRUE(mail::RigheAllegati(QString()).isEmpty());
}

TEST_F(ComposizioneEmail, TheAttachmentNameIsToggledInTheSubject)
{
    const QString allegato = u"C:\\Doc\\Fattura 12.pdf"_s;
    // The base name of the file, without folder or extension, is put in parentheses. A second call
    // with true removes it again, and false only ever removes it.
    const QString con = mail::OggettoConNomeAllegato(u"Invio"_s, allegato, true);
    EXPECT_EQ(con, u"Invio (Fattura 12)"_s);
    EXPECT_EQ(mail::OggettoConNomeAllegato(con, allegato, true), u"Invio"_s);
    EXPECT_EQ(mail::OggettoConNomeAllegato(con, allegato, false), u"Invio"_s);
    EXPECT_EQ(mail::OggettoConNomeAllegato(u"Invio"_s, allegato, false), u"Invio"_s);
}

TEST_F(ComposizioneEmail, SubjectAndAttachmentAreTakenFromTheBodyLines)
{
    struct Caso {
        QString nome, oggetto;
        bool conAllegati;
        QString corpo;
        QString oggettoAtteso, allegato, corpoAtteso;
    };
    // The subject keyword is matched in any case, including the misspelt "ogetto". It is taken
    // only when the subject is empty, and a blank " " counts as given. The subject line is dropped
    // from the body only when it holds "#". An attachment line is taken only when there are no
    // attachments yet and its path has a backslash. Its value is trimmed and the line is dropped.
    const std::vector<Caso> casi{
        {u"subject kept, line with # dropped"_s, QString(), true,
         u"Salve\nOggetto: Ordine 7 #\nFine"_s, u"Ordine 7 #"_s, QString(), u"Salve\nFine"_s},
        {u"misspelt keyword"_s, QString(), true, u"ogetto Prova"_s, u"Prova"_s, QString(),
         u"ogetto Prova"_s},
        {u"a subject already there"_s, u"Mio"_s, true, u"OGGETTO: Altro"_s, u"Mio"_s, QString(),
         u"OGGETTO: Altro"_s},
        {u"blank subject is not searched"_s, u" "_s, true, u"OGGETTO: Altro"_s, u" "_s, QString(),
         u"OGGETTO: Altro"_s},
        {u"attachment with a backslash"_s, u"X"_s, false, u"Riga\n   allegato:  C:\\a.pdf \nFine"_s,
         u"X"_s, u"C:\\a.pdf"_s, u"Riga\nFine"_s},
        {u"attachment without backslash ignored"_s, u"X"_s, false, u"Allegato: a.pdf\nAllegato a"_s,
         u"X"_s, QString(), u"Allegato: a.pdf\nAllegato a"_s},
        {u"attachments already there"_s, u"X"_s, true, u"ALLEGATO: C:\\a.pdf"_s, u"X"_s, QString(),
         u"ALLEGATO: C:\\a.pdf"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome.toStdString());
        const mail::DalCorpo d = mail::OggettoEAllegatoDalCorpo(c.oggetto, c.conAllegati, c.corpo);
        EXPECT_EQ(d.oggetto, c.oggettoAtteso);
        EXPECT_EQ(d.allegato, c.allegato);
        EXPECT_EQ(d.righe.join(u'\n'), c.corpoAtteso);
        // cambiato must be true exactly when lines were removed from the body.
        EXPECT_EQ(d.cambiato, c.corpoAtteso != c.corpo);
    }
}

TEST_F(ComposizioneEmail, TheSignedCopyOfAnInvoiceIsSentInItsPlace)
{
    const QString fattura = m_dir.filePath(u"X/Anno_2024/F1.xml"_s);
    // With no signed copy there is no result. A copy in the folder above Anno_2024 is found only
    // for year 2024, and a copy next to the invoice then wins over it.
    EXPECT_TRUE(mail::AllegatoFirmato(fattura, 2024).isEmpty());
    const QString fuori = crea(u"X/F1.xml.p7m"_s);
    EXPECT_EQ(mail::AllegatoFirmato(fattura, 2024), fuori);
    EXPECT_TRUE(mail::AllegatoFirmato(fattura, 2025).isEmpty());
    const QString accanto = crea(u"X/Anno_2024/F1.xml.p7m"_s);
    EXPECT_EQ(mail::AllegatoFirmato(fattura, 2024), accanto);
}

// Issue 78: a signed copy whose name differs in case from the invoice's is sent in its place.
TEST_F(ComposizioneEmail, Issue78_TheSignedCopyIsFoundWhateverTheCaseOfItsName)
{
    const QString fattura = m_dir.filePath(u"X/Anno_2024/F1.xml"_s);
    // The copy next to the invoice again wins once it exists, whatever mix of cases its extension
    // has.
    const QString fuori = crea(u"X/F1.XML.P7M"_s);
    EXPECT_EQ(mail::AllegatoFirmato(fattura, 2024), fuori);
    const QString accanto = crea(u"X/Anno_2024/f1.xml.P7M"_s);
    EXPECT_EQ(mail::AllegatoFirmato(fattura, 2024), accanto);
}

// Issue 78: the documents' PDF folder is kept as the settings hold it (".Archivi/DocPdf"),
// relative to the data folder; the PEC attachments' folder was looked for from the working
// directory and never found.
TEST_F(ComposizioneEmail, Issue78_ThePecAttachmentsFolderIsFoundFromTheDataFolder)
{
    base::Cartelle& c = base::cartelle();
    // The data folder ends in "/Dati/" and the PDF folder starts with a dot, so the expected
    // folder is "Dati/Archivi/DocPdf/ALLEGATI".
    c.CartellaDati = m_dir.path() + u"/Dati/"_s;
    c.CartellaPdfDocumenti = u".Archivi/DocPdf/"_s;
    const QString allegati = m_dir.path() + u"/Dati/Archivi/DocPdf/ALLEGATI"_s;
    QDir().mkpath(allegati);
    const QString prima = QDir::currentPath();
    // The working folder is switched and then restored around the call, so the result cannot
    // depend on where the tests run.
    QDir::setCurrent(m_dir.path());
    const QString trovata = mail::CartellaAllegatiPec();
    QDir::setCurrent(prima);
    EXPECT_EQ(trovata, allegati);
}

TEST_F(ComposizioneEmail, ChangedRapidKeysRewriteTheFileKeepingItsMail)
{
    const QString file = m_dir.filePath(u"EmailSt_x.dat"_s);
    mail::DatiEmail corrente;
    corrente.oggetto = u"Dal dialogo"_s;
    corrente.corpo = {u"Testo"_s};
    int chiamate = 0;
    // The dialog callback counts its calls; it is used only when the file is not there yet.
    auto dialogo = [&] {
        ++chiamate;
        return corrente;
    };
    ASSERT_TRUE(mail::SalvaTastiRapidiEmail(file, u"k1"_s, dialogo));
    EXPECT_EQ(chiamate, 1);
    mail::DatiEmail letto;
    // Reading through the caller also stores the keys read in the shared e-mail state.
    ASSERT_TRUE(mail::LeggiDatiEmailChiamante(file, letto));
    EXPECT_EQ(letto.oggetto, u"Dal dialogo"_s);
    EXPECT_EQ(letto.tastiRapidi, u"k1"_s);
    EXPECT_EQ(mail::statoEmail().TastiRapidiLetti, u"k1"_s);

    // An existing file keeps its own mail.
    corrente.oggetto = u"Cambiato"_s;
    // On the existing file the dialog is not called again; only the keys change.
    ASSERT_TRUE(mail::SalvaTastiRapidiEmail(file, u"k2"_s, dialogo));
    EXPECT_EQ(chiamate, 1);
    ASSERT_TRUE(mail::LeggiFileDatiEmail(file, letto));
    EXPECT_EQ(letto.oggetto, u"Dal dialogo"_s);
    EXPECT_EQ(letto.tastiRapidi, u"k2"_s);
}

// A caller's file that is there but cannot be read never takes the mail on screen with the new
// keys: the failure names the file, and nothing is written.
TEST_F(ComposizioneEmail, Issue106_ChangedRapidKeysNeverWriteTheScreenOverAnUnreadableFile)
{
    // A folder where the file should be: it exists and cannot be opened.
    const QString file = m_dir.filePath(u"EmailSt_y.dat"_s);
    ASSERT_TRUE(QDir().mkpath(file));
    int chiamate = 0;
    const platform::Result r =
        mail::SalvaTastiRapidiEmail(m_dir.filePath(u"EMAILST_Y.DAT"_s), u"k1"_s, [&] {
            ++chiamate;
            return mail::DatiEmail{};
        });
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(chiamate, 0);
    EXPECT_TRUE(r.message.endsWith(u" non è stato letto e non viene riscritto"_s))
        << r.message.toStdString();
    EXPECT_TRUE(QFileInfo(file).isDir());
    // Only the folder remains in the temporary directory, so no file was written beside it.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);
}

TEST_F(ComposizioneEmail, AccountDataChangeAsksTheSettingsRight)
{
    EXPECT_FALSE(mail::ModificaAccountConsentita()) << "no access layer installed: refused";
    for (const bool risposta : {false, true}) {
        std::vector<std::vector<int>> richieste;
        // The callback records each request and returns the planned answer, which must come back
        // unchanged.
        base::serviziAvvio().AccessoModulo = [&](int modulo, bool modifica, bool messaggio) {
            richieste.push_back({modulo, int(modifica), int(messaggio)});
            return risposta;
        };
        EXPECT_EQ(mail::ModificaAccountConsentita(), risposta);
        EXPECT_EQ(richieste, (std::vector<std::vector<int>>{{17, 1, 1}}))
            << "the settings module, to change data, with the refusal shown";
    }
}

}  // namespace
