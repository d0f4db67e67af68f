/*
 * Tests CalcolaPulsantiFE, which turns a CondizioniPulsantiFE description of the invoice screen
 * into a StatoPulsantiFE of button visibility, labels and tooltips. Each test builds conditions,
 * changes one or two fields, calls the function and compares the result with expected values. Most
 * tests start from pronta(), which switches on the XML preview and the sending and signing setup
 * on top of the default fields.
 */
#include "docprint/pulsanti_fe.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace docprint;

namespace {

// An invoice with its XML shown, both phases set up, opened in mode 0.
CondizioniPulsantiFE pronta()
{
    CondizioniPulsantiFE c;
    c.anteprimaVisibile = true;
    c.pecConfigurata = true;
    c.firmaConfigurata = true;
    return c;
}

}  // namespace

TEST(PulsantiFE, SendingAndSigningButtonsFollowTheChoiceAndTheInvoice)
{
    // One scenario: its name, the change applied on top of pronta(), and whether the sending (pec)
    // and signing (firma) buttons should show.
    struct Caso {
        const char* nome;
        std::function<void(CondizioniPulsantiFE&)> cambia;
        bool pec, firma;
    };
    // Many automatic cases also set versoPrivati, which alone would show sending, so that a
    // false/false result shows the other changed field is what hides it. For example, "mode 1"
    // sets versoPrivati and still expects neither button.
    const std::vector<Caso> casi = {
        {"automatic, public administration: signing", [](auto&) {}, false, true},
        {"automatic, private parties: sending", [](auto& c) { c.versoPrivati = true; }, true,
         false},
        {"automatic, administration shown the sending", [](auto& c) { c.CheckBox_VisPec = true; },
         true, false},
        {"automatic, no XML yet", [](auto& c) { c.anteprimaVisibile = false; }, false, false},
        {"automatic, mode 1",
         [](auto& c) {
             c.modo = 1;
             c.versoPrivati = true;
         },
         false, false},
        {"automatic, a delivery note", [](auto& c) { c.tipoDocumento = 2; }, false, false},
        {"automatic, incomplete invoice",
         [](auto& c) {
             c.bloccata = true;
             c.versoPrivati = true;
         },
         false, false},
        {"automatic, sending not set up",
         [](auto& c) {
             c.pecConfigurata = false;
             c.versoPrivati = true;
         },
         false, false},
        {"automatic, phase 3 not the exchange system",
         [](auto& c) {
             c.TrasmissioneSdIOk = false;
             c.versoPrivati = true;
         },
         false, false},
        {"automatic, signing phase off", [](auto& c) { c.FirmaDigitaleFEOk = false; }, false,
         false},
        {"automatic, signing not set up", [](auto& c) { c.firmaConfigurata = false; }, false,
         false},
        {"sending only", [](auto& c) { c.RadioGroup_pec = 1; }, true, false},
        {"sending only, no XML still shows",
         [](auto& c) {
             // Unlike the automatic choice, sending only keeps the button visible without the XML
             // preview.
             c.RadioGroup_pec = 1;
             c.anteprimaVisibile = false;
         },
         true, false},
        {"sending only, incomplete",
         [](auto& c) {
             c.RadioGroup_pec = 1;
             c.bloccata = true;
         },
         false, false},
        {"signing only",
         [](auto& c) {
             c.RadioGroup_pec = 2;
             c.versoPrivati = true;
         },
         false, true},
        {"signing only, incomplete",
         [](auto& c) {
             c.RadioGroup_pec = 2;
             c.bloccata = true;
         },
         false, false},
        {"neither",
         [](auto& c) {
             c.RadioGroup_pec = 3;
             c.versoPrivati = true;
         },
         false, false},
    };
    for (const Caso& caso : casi) {
        // Adds the case name to any failure message from the checks below.
        SCOPED_TRACE(caso.nome);
        // Fresh conditions per case, so one case's changes cannot carry into the next.
        CondizioniPulsantiFE c = pronta();
        caso.cambia(c);
        const StatoPulsantiFE s = CalcolaPulsantiFE(c);
        EXPECT_EQ(s.pec, caso.pec);
        EXPECT_EQ(s.firma, caso.firma);
    }
}

TEST(PulsantiFE, ThePortalSettingRenamesTheSendingButton)
{
    CondizioniPulsantiFE c = pronta();
    StatoPulsantiFE s = CalcolaPulsantiFE(c);
    EXPECT_EQ(s.testoPec, u"Invio -> pec"_s);
    EXPECT_EQ(
        s.suggerimentoPec,
        u"Consente di inviare tramite posta certificata il documento contenuto nella riga attiva"_s);
    // Turning on the portal setting changes both the label and the tooltip of the same sending
    // button.
    c.InvioPortaleFEOk = true;
    s = CalcolaPulsantiFE(c);
    EXPECT_EQ(s.testoPec, u"Portale"_s);
    EXPECT_EQ(
        s.suggerimentoPec,
        u"Copia il percorso del file XML negli appunti e contrassegna che la FE è stata caricata sul portale"_s);
}

TEST(PulsantiFE, UnlockShowsForAProtectedDocumentUnlessTheParametersForbidIt)
{
    struct Caso {
        bool modificabile;
        int opzione;
        bool sblocca;
    };
    // Each entry is modificabile, opzioneSblocca and the expected sblocca. Unlock shows only for a
    // non-modifiable document with option 0 or 1, and option 2 hides it.
    for (const Caso& k : std::vector<Caso>{
             {true, 1, false}, {false, 1, true}, {false, 0, true}, {false, 2, false}}) {
        SCOPED_TRACE(k.opzione);
        // Default conditions rather than pronta(), so unlock is checked without the XML and
        // sending setup.
        CondizioniPulsantiFE c;
        c.modificabile = k.modificabile;
        c.opzioneSblocca = k.opzione;
        EXPECT_EQ(CalcolaPulsantiFE(c).sblocca, k.sblocca);
    }
}

TEST(PulsantiFE, SaveAndPrintOnlyInTheInteractiveMode)
{
    CondizioniPulsantiFE c;
    // Default conditions are mode 0, where saving shows. Mode 1 hides it.
    EXPECT_TRUE(CalcolaPulsantiFE(c).salva);
    c.modo = 1;
    EXPECT_FALSE(CalcolaPulsantiFE(c).salva);
}
