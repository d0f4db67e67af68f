/*
 * Tests three store services: the settings confirmation, the check for the newest customer and
 * supplier fields, and the start-up restore of the due-date register. The settings confirmation
 * must warn about article field 68, switch committed stock off when that field is missing, and
 * still write the system file. The customer and supplier check follows `CampiDocRecentiOk`. The
 * start-up hook must reopen the register saved by the last session. `archivioConCampi` builds the
 * small archives these checks inspect, and the fixture runs `docstore::installa` on top of the
 * parameter environment before each test.
 */
#include "archive/archivio.h"
#include "archive/servizi_archivio.h"
#include "base/avvio.h"
#include "base/impostazioni.h"
#include "base/parametri_test_env.h"
#include "base/presenter.h"
#include "base/ultima.h"
#include "docstore/installa.h"
#include "docstore/scadenzari.h"
#include "docstore/stato_documenti.h"
#include "shell/dati_sistema.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

/// An archive of the given kind whose fields are the given numbers.
std::unique_ptr<archive::RecArchivio> archivioConCampi(archive::Tarchivio tipo,
                                                       const std::vector<int>& numeri)
{
    // The field table and `CorrCampiDef3` are cleared first, so only the listed field numbers
    // resolve to a slot and every other number maps to 0.
    auto arc = archive::CreaDescrittoreArchivio(tipo, u"PROVA"_s);
    archive::AzzeraTabellaCampi(arc->DatiCampi);
    arc->DAT.CorrCampiDef3.fill(0);
    int pos = 0;
    for (int n : numeri) {
        // Slots are filled from 1 because `pos` is incremented before indexing, so slot 0 stays
        // empty. For `{1, 47}`, field 47 lands in slot 2 and starts at column 11.
        archive::INF_CAMPI& f = arc->DatiCampi[std::size_t(++pos)];
        f.NomeCampo = u"Campo "_s + QString::number(n);
        f.InizioCampo = 1 + 10 * (pos - 1);
        f.LunghCampo = 10;
        // Maps the field number to the slot that describes it; this is what the checks below use
        // to find a field such as 68.
        arc->DAT.CorrCampiDef3[std::size_t(n)] = pos;
    }
    // `Arita` is set to the number of fields added.
    arc->Arita = pos;
    return arc;
}

class ServiziStore : public parametritest::AmbienteParametri {
protected:
    void SetUp() override
    {
        AmbienteParametri::SetUp();
        docstore::installa();
    }
};

TEST_F(ServiziStore, SettingsOkChecksTheArticleFieldsBeforeWritingTheFiles)
{
    struct Caso {
        const char* nome;
        std::vector<int> campi;
        bool conai;
        bool impegnato;
        int messaggi;
        bool impegnatoDopo;
    };
    // Each case lists the article fields present, the packaging-fee and committed-stock switches,
    // the expected number of warnings and the committed-stock switch after confirming. Missing
    // field 68 gives one warning and turns committed stock off.
    const std::vector<Caso> casi = {
        {"both off", {1}, false, false, 0, false},
        {"packaging fee, 68 missing", {1, 47}, true, false, 1, false},
        {"committed stock, No", {1, 47}, false, true, 1, false},
        {"both on, fields assigned", {1, 47, 68}, true, true, 0, true},
    };
    base::ScopedPresenter guard(&rec);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        rec.clear();
        // Queues the answer the recorder gives to a question, so the confirmation never waits for
        // input.
        rec.answers = {2};
        archive::statoArchivi().ArchArticoli = archivioConCampi(archive::AArticoli78, c.campi);
        base::impostazioni().GestioneConaiOk = c.conai;
        docstore::stato().impostazioni.ImpegnatoOk = c.impegnato;
        // The file is removed so that the check at the end of each case proves the file was
        // written again, even when a warning was shown.
        QFile::remove(base::PercorsoFileSys());
        EXPECT_TRUE(shell::ConfermaDatiSistema());
        EXPECT_EQ(rec.texts().size(), c.messaggi) << rec.texts().join(u'|').toStdString();
        for (const QString& t : rec.texts())
            EXPECT_TRUE(t.startsWith(u"Attenzione! Non è assegnato il campo \"68 - "_s))
                << t.toStdString();
        EXPECT_EQ(docstore::stato().impostazioni.ImpegnatoOk, c.impegnatoDopo);
        EXPECT_TRUE(QFileInfo::exists(base::PercorsoFileSys())) << "written after the check";
    }
}

TEST_F(ServiziStore, NewestCustomerAndSupplierFieldsFollowTheStoreSwitch)
{
    // Clients carry 74–76 and pass. Suppliers carry 54–55 but lack 56, so they fail. With the
    // store switch off, even the complete client archive fails.
    const auto clienti = archivioConCampi(archive::AClienti7, {1, 74, 75, 76});
    const auto fornitori = archivioConCampi(archive::AFornitori7, {1, 54, 55});
    EXPECT_TRUE(archive::CampiUltimaVersioneOk(clienti.get()));
    EXPECT_FALSE(archive::CampiUltimaVersioneOk(fornitori.get())) << "field 56 missing";
    docstore::stato().impostazioni.CampiDocRecentiOk = false;
    EXPECT_FALSE(archive::CampiUltimaVersioneOk(clienti.get()));
}

TEST_F(ServiziStore, StartUpOpensTheDueDateRegisterOfTheLastSession)
{
    struct Caso {
        const char16_t* codice;
        const char16_t* file;
    };
    // Codes are padded to four digits, an empty code falls back to register 0001, and a five-digit
    // code gives GSCA9999.
    const std::vector<Caso> casi = {
        {u"0007", u"GSCA0007.DAT"},
        {u"12", u"GSCA0012.DAT"},
        {u"", u"GSCA0001.DAT"},
        {u"99999", u"GSCA9999.DAT"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(QString::fromUtf16(c.codice).toStdString());
        base::ultima().CodiceScadenzarioUltimo = QString::fromUtf16(c.codice);
        base::ultima().DescrScadenzarioUltimo = u"Fornitori"_s;
        // Writes the last-session record, resets it to defaults and reads it back, so the `Avvio`
        // fields used below come from the file and not from memory.
        ASSERT_TRUE(base::ScriviUltima());
        base::ImpostaDefaultUltima();
        base::LeggiUltima();
        // What the start-up does with the register the last session left.
        const base::ServiziAvvio& h = base::serviziAvvio();
        // The hook is asserted to be set before it is called.
        ASSERT_TRUE(h.setDueDateRegister);
        h.setDueDateRegister(base::ultima().CodiceScadenzarioAvvio,
                             base::ultima().DescrScadenzarioAvvio);
        EXPECT_TRUE(docstore::NomeFileScadenze().endsWith(QString::fromUtf16(c.file)))
            << docstore::NomeFileScadenze().toStdString();
        EXPECT_EQ(docstore::statoScadenze().DescrScadenzarioAttivo, u"Fornitori"_s);
    }
}

}  // namespace
