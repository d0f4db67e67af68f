// The shell's document windows over an archive the store writes, reached as users reach them.

#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/presenter.h"
#include "docstore/file_documento.h"
#include "docstore/file_str.h"
#include "docstore/installa.h"
#include "docstore/stato_documenti.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"
#include "shell/ui/form_leggi_pdp.h"
#include "shell/ui/form_log_doc.h"
#include "shell/ui/form_vis_log.h"
#include "shell/ui/gruppo_radio.h"
#include "shell/ui/installa.h"
#include "support/control.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::control;
using namespace docstore;

namespace {

// Fixture that gives each test an empty temporary folder as both the parameters and the system
// data folder, a working year of 2024, and a recording presenter that collects every message
// instead of showing it.
class FinestreDocumenti : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Shared state is reset before anything is set, so values from earlier tests cannot leak
        // in; TearDown resets it again.
        platform::resetAllState();
        base::cartelle().CartellaParametri = m_dir.path() + u"/"_s;
        base::cartelle().CartellaDatiSys = m_dir.path() + u"/"_s;
        base::statoDate().AnnoLavoro = 2024;
        base::setPresenter(&m_presenter);
        // As at start: the shell's windows, then the store.
        shell::ui::installa();
        docstore::installa();
    }
    void TearDown() override
    {
        // The presenter is unset before m_presenter, which it points to, is destroyed with the
        // fixture.
        base::setPresenter(nullptr);
        platform::resetAllState();
    }

    /// Invoices of 2024, series A: three positions, the third with a row whose text runs
    /// into the STR file; the second position is empty.
    void scriviFatture()
    {
        const ArchivioDoc a{1, 2024, 0, 0, m_dir.path() + u"/"_s};
        QByteArray str;
        // The KEY file starts with one zeroed record ahead of the positions, so it ends up with 4
        // records, the count the viewer's label reports.
        QByteArray key = ScriviRecKey(AzzeraRecKey());
        QByteArray tst;
        QByteArray dtt;
        for (int n = 1; n <= 3; ++n) {
            RecKeyDoc k;
            k.NumDoc = n;
            k.NUM_FATT = 100 + n;
            // Position 2 gets only a zeroed key record and nothing in TST or DTT, so the indices
            // that follow skip it.
            if (n == 2) {
                key += ScriviRecKey(AzzeraRecKey());
                continue;
            }
            k.Stato = u'N';
            // Each index is the count of records already written: 0 for position 1 and 1 for
            // position 3, because position 2 wrote none.
            k.RecTestata = std::int32_t(tst.size() / LunghezzaRecTestata);
            k.RecDettaglio = std::int32_t(dtt.size() / LunghezzaRecDettaglio);
            key += ScriviRecKey(k);
            FileRec_TestFatt2v t;
            t.NumDoc = n;
            t.Stato2 = u'N';
            t.REC.NumDoc = n;
            t.REC.DGG = 5;
            t.REC.DMM = 2;
            t.REC.DAA = 2024;
            t.REC.DestFattNom1 = u"Cliente"_s;
            t.REC.DestFattNom2 = QString::number(n);
            t.REC.PartitaIva = u"IT0000000000"_s + QString::number(n);
            // Texts longer than the fixed record are passed with str, the buffer shared with
            // ScriviRecDettaglio, which is written out as the STR file after all positions.
            t.REC.sFattutaPa = QString(5000, u'p');
            tst += ScriviRecTestata(t, str, n).record;
            FileRec_DettFatt2v d;
            d.NumDoc = n;
            d.REC_F.CodArt = u"ART"_s + QString::number(n);
            d.REC_F.DSCR = u"Descrizione "_s + QString::number(n);
            d.REC_F.ColAgg2[0] = QString(200, u'c');
            dtt += ScriviRecDettaglio(d, str, n, 1);
        }
        // The four files share the archive name built from a and differ only in the kind passed as
        // tipo.
        for (const auto& [tipo, byte] : {std::pair{u"KEY"_s, key}, std::pair{u"TST"_s, tst},
                                         std::pair{u"DTT"_s, dtt}, std::pair{u"STR"_s, str}})
            ASSERT_TRUE(platform::writeWholeFile(NomeFileArchivioDoc(a, tipo, false), byte));
    }

    QTemporaryDir m_dir;
    base::RecordingPresenter m_presenter;
};

// Rows with no item read as a null string, so the expected lists can hold empty entries for rows
// the viewer left blank.
QStringList colonna(const QTableWidget* g, int c)
{
    QStringList valori;
    for (int r = 0; r < g->rowCount(); ++r)
        valori << (g->item(r, c) ? g->item(r, c)->text() : QString());
    return valori;
}

TEST_F(FinestreDocumenti, RecordViewerOpensAGeneratedArchiveFromTheLogViewer)
{
    scriviFatture();
    // The store's context is set to values unlike the archive's, so the test can see the viewer
    // switch it and the caller get it back afterwards.
    stato().TipoDocCorrente = 6;
    stato().AnnoDocCorrente = 2019;
    stato().LetNumDoc = 4;
    bool visto = false;
    // The outer timer fires inside VisualizzaLog's modal loop. The inner one is queued before the
    // button click, so it fires inside the record viewer's loop that the click opens. Both windows
    // are rejected so both blocking calls return.
    QTimer::singleShot(0, [&] {
        auto* log = qobject_cast<shell::ui::TFormVisLog*>(QApplication::activeModalWidget());
        ASSERT_NE(log, nullptr);
        auto* documenti = control<QPushButton>(log, "JvXPButton2");
        if (!documenti->isEnabled()) {
            ADD_FAILURE() << "the documents button is disabled";
            log->reject();
            return;
        }
        QTimer::singleShot(0, [&] {
            auto* f = qobject_cast<shell::ui::TFormLogDoc*>(QApplication::activeModalWidget());
            if (!f) {
                ADD_FAILURE() << "the record viewer did not open";
                log->reject();
                return;
            }
            // Opening the viewer moves the store to the archive written by scriviFatture, whose
            // year is 2024.
            EXPECT_EQ(stato().AnnoDocCorrente, 2024);
            control<shell::ui::GruppoRadio>(f, "RadioGroup2")->pulsante(0)->click();
            auto* griglia = control<QTableWidget>(f, "StringGrid1_Vis");
            // The first choice of RadioGroup3 lists key records: column 5 shows NUM_FATT 101 and
            // 103, with blanks for the leading zeroed record and for position 2. The label reports
            // 4 records of 50 bytes each, 200 bytes in all.
            control<shell::ui::GruppoRadio>(f, "RadioGroup3")->pulsante(0)->click();
            control<QPushButton>(f, "BitBtn1")->click();
            EXPECT_EQ(stato().TipoDocCorrente, 1);
            EXPECT_EQ(colonna(griglia, 5), (QStringList{QString(), u"101"_s, u""_s, u"103"_s}));
            EXPECT_EQ(control<QLabel>(f, "Label4")->text(),
                      u"Size file = 200   N.rec = 4 >>>  Size File x Rec = 50  Size Rec = 50"_s);

            // The second choice lists header records, one per written position, so only customers
            // 1 and 3 appear, with their VAT numbers and the date 05/02/2024.
            control<shell::ui::GruppoRadio>(f, "RadioGroup3")->pulsante(1)->click();
            control<QPushButton>(f, "BitBtn1")->click();
            EXPECT_EQ(colonna(griglia, 2), (QStringList{u"IT00000000001"_s, u"IT00000000003"_s}));
            EXPECT_EQ(colonna(griglia, 4), (QStringList{u"Cliente 1"_s, u"Cliente 3"_s}));
            EXPECT_EQ(colonna(griglia, 5), (QStringList{u"05/02/2024"_s, u"05/02/2024"_s}));

            // The third choice lists detail rows, again only for positions 1 and 3.
            control<shell::ui::GruppoRadio>(f, "RadioGroup3")->pulsante(2)->click();
            control<QPushButton>(f, "BitBtn1")->click();
            EXPECT_EQ(colonna(griglia, 4), (QStringList{u"ART1"_s, u"ART3"_s}));
            EXPECT_EQ(colonna(griglia, 5), (QStringList{u"Descrizione 1"_s, u"Descrizione 3"_s}));
            visto = true;
            f->reject();
            log->reject();
        });
        documenti->click();
    });
    const QString registro = m_dir.filePath(u"Programma.log"_s);
    // The log file gets one line so the viewer has content to show before its documents button is
    // used.
    ASSERT_TRUE(platform::writeWholeFile(registro, "01/02/2024 10:00:00 000 - Avvio\r\n"));
    shell::ui::VisualizzaLog(u"Log"_s, registro, QString(), QString(), true);
    EXPECT_TRUE(visto);
    // Once the windows close, the context set before the call (6, 2019, 4) is back.
    EXPECT_EQ(stato().TipoDocCorrente, 6) << "the store's context is put back";
    EXPECT_EQ(stato().AnnoDocCorrente, 2019);
    EXPECT_EQ(stato().LetNumDoc, 4);
    // No message reached the presenter on the whole path.
    EXPECT_TRUE(m_presenter.texts().isEmpty()) << m_presenter.texts().join(u'|').toStdString();
}

TEST_F(FinestreDocumenti, ModelListShowsTheStoreNamesAndFreesItsRows)
{
    // The configured name is cut to 12 characters: "Bolle di consegna" is expected back as "Bolle
    // di con".
    base::impostazioni().NomeConfigDdt = u"Bolle di consegna"_s;
    stato().TipoDocCorrente = 2;
    stato().AnnoDocCorrente = 0;
    // One row is added so the test can see the model list free the rows.
    stato().Righe.emplace_back();
    QStringList nomi;
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<shell::ui::TFormLeggiPdp*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        nomi = control<shell::ui::GruppoRadio>(f, "RadioGroup1")->voci();
        f->reject();
    });
    (void)shell::ui::ScegliModelloDocumento(u"Ddt"_s, false);
    ASSERT_GE(nomi.size(), 4);
    EXPECT_EQ(nomi.mid(0, 4),
              (QStringList{u"Preventivi"_s, u"Bolle di con"_s, u"Fatture"_s, u"Ordini"_s}));
    // Year 0 falls outside 1..3000, so it becomes the working year 2024 set in SetUp.
    EXPECT_EQ(stato().AnnoDocCorrente, 2024) << "a year outside 1..3000 becomes the working year";
    EXPECT_EQ(stato().LetNumDoc, 1);
    EXPECT_TRUE(stato().Righe.empty());
}

}  // namespace
