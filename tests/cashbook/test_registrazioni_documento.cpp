/*
 * Tests the cashbook helpers that build document postings, using a fixture whose m_rec records
 * every message shown. Most tests loop over a table of cases under SCOPED_TRACE. Each case sets
 * the global settings from base::impostazioni() or impostazioniCassa(), calls one helper and
 * compares its result or the recorded texts. The ParametriRegDoc tests depend on each other's
 * rules: RiordinaParametriRegDoc turns the older code-then-account triples into account-then-code
 * triples, and AggiornaParametriRegDoc uses that conversion to fill an empty setting. The last
 * test writes BRVultima.dat and reads it back through LeggiUltima and LeggiSys.
 */
#include "base/impostazioni.h"
#include "base/impostazioni_sistema.h"
#include "base/ultima.h"
#include "cashbook/installa.h"
#include "cashbook/registrazioni_documento.h"
#include "cassa_fixture.h"
#include "platform/text_file.h"

#include <QFile>

#include <vector>

using namespace Qt::StringLiterals;
using namespace cashbook;

namespace {

// Adds nothing to CassaTest, so every test gets the fixture's setup and its m_rec recorder.
class RegDocTest : public cassatest::CassaTest {};

}  // namespace

TEST_F(RegDocTest, AutomaticAccountsSettingsCheck)
{
    struct Case {
        // rip and iva turn each group on; contoIp and contoIva are its accounts; inc and ivaPag
        // are its movement codes; texts lists the warnings in the order they are shown.
        const char* name;
        bool rip;
        int contoIp;
        QString inc;
        bool iva;
        int contoIva;
        QString ivaPag;
        QStringList texts;
    };
    // A group that is switched off raises nothing even with blank values. Account 0 or -1 counts
    // as undefined, and the code " " counts as missing. In "both groups" the receipts warning
    // comes before the cash-VAT one.
    const std::vector<Case> cases = {
        {"all set", true, 8, u"EIF01"_s, true, 5, u"UPF01"_s, {}},
        {"switches off", false, 0, QString(), false, 0, QString(), {}},
        {"no receipts account",
         true,
         0,
         QString(),
         false,
         5,
         u"UPF01"_s,
         {u"Attenzione: Conto \"Incassi / Pagamenti\" non definito"_s}},
        {"no receipts code",
         true,
         8,
         u" "_s,
         false,
         5,
         u"UPF01"_s,
         {u"Attenzione: Codici movimenti \"Incassi / Pagamenti\" non definiti"_s}},
        {"no cash-VAT account",
         false,
         8,
         u"EIF01"_s,
         true,
         -1,
         u"UPF01"_s,
         {u"Attenzione: Conto \"IVA per cassa\" non definito"_s}},
        {"both groups",
         true,
         0,
         u"EIF01"_s,
         true,
         5,
         QString(),
         {u"Attenzione: Conto \"Incassi / Pagamenti\" non definito"_s,
          u"Attenzione: Codici movimenti \"IVA per cassa\" non definiti"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Message state is reset on each pass so that an earlier identical warning cannot suppress
        // this one.
        m_rec.clear();
        base::statoMessaggi() = {};
        base::Impostazioni& imp = base::impostazioni();
        imp.RegIncassiPagamentiOk = c.rip;
        imp.ContoIncassiPagamenti = c.contoIp;
        imp.CodMovIncassi = c.inc;
        imp.IvaCassaOk = c.iva;
        imp.ContoIvaCassa = c.contoIva;
        imp.CodMovIvaCassaPagamenti = c.ivaPag;
        ControllaContiAutomatici();
        EXPECT_EQ(m_rec.texts(), c.texts);
    }
}

TEST_F(RegDocTest, CodeFromCategoryEntry)
{
    // Stub lookup: entry 1 of lists 3 to 6 carries bracketed text, and any other entry returns its
    // own number. The exception is list 5, whose other entries return "x] y [" with the brackets
    // reversed.
    serviziCassa().testoVoceCategoria = [](int lista, int voce) -> QString {
        const QString v = QString::number(voce);
        switch (lista) {
            case 6:
                return voce == 1 ? u"Materiali [e12]"_s : v;
            case 3:
                return voce == 1 ? u"Viti [ 7 ]"_s : v;
            case 4:
                return voce == 1 ? u"Bulloni [u0099]"_s : v;
            case 5:
                return voce == 1 ? u"Dadi [123456]"_s : u"x] y ["_s;
            default:
                return QString();
        }
    };
    struct Case {
        const char* name;
        int kind;
        int entry;
        QString def;
        QString code;
    };
    // The bracketed text, trimmed and uppercased, overwrites the end of the default code. For
    // example "e12" on EIF01 gives EIE12, and " 7 " gives EIF07. Five characters replace the whole
    // code. Six characters, no brackets or an empty default give an empty result, as does an
    // unknown kind.
    const std::vector<Case> cases = {
        {"three characters completed", 1, 1, u"EIF01"_s, u"EIE12"_s},
        {"one character completed", 2, 1, u"EIF01"_s, u"EIF07"_s},
        {"five characters as they are", 3, 1, u"EIF01"_s, u"U0099"_s},
        {"six characters", 4, 1, u"EIF01"_s, QString()},
        {"no brackets", 1, 2, u"EIF01"_s, QString()},
        {"bracket order reversed", 4, 2, u"EIF01"_s, QString()},
        {"no default code", 2, 1, QString(), QString()},
        {"unknown kind", 7, 1, u"EIF01"_s, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RigaDocumentoPN r;
        // The same entry goes in all four fields, so the result does not depend on which field a
        // kind reads.
        r.CodProd0 = r.CodProd1 = r.CodProd2 = r.CodProd3 = c.entry;
        EXPECT_EQ(CodiceDaCategoria(r, c.kind, c.def), c.code);
    }
    // Without the category lists every entry reads as its number.
    serviziCassa().testoVoceCategoria = nullptr;
    RigaDocumentoPN r;
    r.CodProd0 = 3;
    // Entry 3 reads as "3", which has no brackets, so no code is formed.
    EXPECT_EQ(CodiceDaCategoria(r, 1, u"EIF01"_s), QString());
}

TEST_F(RegDocTest, RowLabel)
{
    RigaDocumentoPN r;
    r.colonne[0] = u"A1"_s;
    r.colonne[11] = u"  "_s;
    ImpostazioniCassa& ic = impostazioniCassa();
    // While RegRigheDocOk is off the label stays empty, whatever the column is.
    EXPECT_EQ(EtichettaRigaDoc(&r), QString());
    ic.RegRigheDocOk = true;
    // ColonnaEtichettaRighe counts from 1, so 1 reads colonne[0] and wraps it as "<A1> " with a
    // trailing space.
    ic.ColonnaEtichettaRighe = 1;
    EXPECT_EQ(EtichettaRigaDoc(&r), u"<A1> "_s);
    EXPECT_EQ(EtichettaRigaDoc(nullptr), QString());
    // Column 12 is colonne[11], which holds only spaces, so it gives no label. Column 13 also
    // gives an empty label.
    ic.ColonnaEtichettaRighe = 12;
    EXPECT_EQ(EtichettaRigaDoc(&r), QString());
    ic.ColonnaEtichettaRighe = 13;
    EXPECT_EQ(EtichettaRigaDoc(&r), QString());
}

TEST_F(RegDocTest, OlderSettingIsReordered)
{
    struct Case {
        const char* name;
        QString in;
        bool forced;
        QString out;
    };
    // The output has three triples at least, padding with empty fields ("||||||"), and four at
    // most. Fields are trimmed. A setting already in the current form is left alone unless it is
    // forced, and forcing swaps the second and third field of each triple.
    const std::vector<Case> cases = {
        {"older form", u"S|EIF01|04|S|EIF01|05|S|EIF01|06|"_s, false,
         u"S|04|EIF01|S|05|EIF01|S|06|EIF01|"_s},
        {"current form stays", u"S|04|EIF01|S|05|EIF01|S|06|EIF01|"_s, false,
         u"S|04|EIF01|S|05|EIF01|S|06|EIF01|"_s},
        {"forced swaps anyway", u"S|04|EIF01|"_s, true, u"S|EIF01|04|"_s + u"||||||"_s},
        {"fourth row kept, fifth dropped", u"S|EIF01|04|N|UPF01|05|S|X0001|06|S| E1 |07|S|E2|08|"_s,
         false, u"S|04|EIF01|N|05|UPF01|S|06|X0001|S|07|E1|"_s},
        {"fields cleaned", u" S |EIF01| 4|"_s, false, u"S|4|EIF01|"_s + u"||||||"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RiordinaParametriRegDoc(c.in, c.forced), c.out);
    }
}

TEST_F(RegDocTest, EmptySettingIsFilled)
{
    // The default has three active triples, on accounts 04, 05 and 06, each with code EIF01.
    EXPECT_EQ(ParametriRegDocDefault(), u"S|04|EIF01|S|05|EIF01|S|06|EIF01|"_s);
    for (const auto& [text, empty] :
         std::vector<std::pair<QString, bool>>{{QString(), true},
                                               {u"S|04|E1|"_s, true},
                                               {u"|||||||||||"_s, true},
                                               {u"S|04|EIF01|"_s, false}}) {
        SCOPED_TRACE(text.toStdString());
        // Of these cases only "S|04|EIF01|" counts as filled. "S|04|E1|" and fields that are all
        // blank count as empty.
        EXPECT_EQ(ParametriRegDocVuoti(text), empty);
    }

    base::impostazioni().ParametriRegDoc = u"| | |"_s;
    // The blank fields count as empty, so the default replaces them.
    AggiornaParametriRegDoc();
    EXPECT_EQ(base::impostazioni().ParametriRegDoc, ParametriRegDocDefault());

    base::impostazioni().ParametriRegDoc.clear();
    base::ultima().ParametriRegDocUltima = u"S|EIF02|07|N|UPF01|05|S|EIF01|06|"_s;
    // With the setting empty, the last-use value is taken and converted: "EIF02|07" becomes
    // "07|EIF02" in every triple.
    AggiornaParametriRegDoc();
    EXPECT_EQ(base::impostazioni().ParametriRegDoc, u"S|07|EIF02|N|05|UPF01|S|06|EIF01|"_s);

    base::impostazioni().ParametriRegDoc = u"N|01|E0001|"_s;
    // A filled setting is kept unchanged.
    AggiornaParametriRegDoc();
    EXPECT_EQ(base::impostazioni().ParametriRegDoc, u"N|01|E0001|"_s);
}

TEST_F(RegDocTest, NumberBetweenSquareBrackets)
{
    struct Case {
        QString text;
        double value;
    };
    // Italian number format: a comma marks decimals and a dot groups thousands. Only the first
    // bracket pair is read, so "[2]x[3]" gives 2. Reversed brackets, blank or non-numeric content,
    // or no brackets at all give 0.
    const std::vector<Case> cases = {
        {u"Acconto [150,50] saldo"_s, 150.5},
        {u"x ] y [3]"_s, 0},
        {u"[ ]"_s, 0},
        {u"[abc]"_s, 0},
        {u"senza"_s, 0},
        {u" [1.234,5] "_s, 1234.5},
        {u"[-7]"_s, -7},
        {u"[2]x[3]"_s, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_DOUBLE_EQ(NumeroTraQuadre(c.text), c.value);
    }
}

// The last-use file wrote the shared setting, in its current form, on the line of the older
// form: the next start without the shared file converted it again, and the account and the
// code of every row changed places.
TEST_F(RegDocTest, Issue98_TheOlderFormLineKeepsItsOwnValueAcrossASave)
{
    installa();
    struct Caso {
        QString riga109;
        QString attesa;
    };
    const std::vector<Caso> casi = {
        {QString(), ParametriRegDocDefault()},
        {u"S|EIF02|04|N|UPF01|05|S|EIF03|06|"_s, u"S|04|EIF02|N|05|UPF01|S|06|EIF03|"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.riga109.toStdString());
        base::ImpostaDefaultUltima();
        base::ultima().ParametriRegDocUltima = c.riga109;
        // This is a current-form value that differs from riga109. Reading riga109 back proves that
        // ScriviUltima wrote the older-form value kept in ultima() rather than this one.
        base::impostazioni().ParametriRegDoc = u"S|04|EIF01|S|05|UPF02|N|06|EIF01|"_s;
        ASSERT_TRUE(base::ScriviUltima());
        QStringList righe;
        ASSERT_TRUE(
            platform::readTextLines(base::cartelle().CartellaDatiSys + u"BRVultima.dat"_s, righe)
                .ok);
        EXPECT_EQ(righe.value(108), c.riga109);

        // The next start finds no shared settings file (a new shared folder).
        QFile::remove(base::cartelle().CartellaParametri + u"brvSysMul.dat"_s);
        base::impostazioni().ParametriRegDoc.clear();
        // The marker "?" shows that LeggiUltima really rereads the line.
        base::ultima().ParametriRegDocUltima = u"?"_s;
        base::LeggiUltima();
        base::LeggiSys();
        EXPECT_EQ(base::ultima().ParametriRegDocUltima, c.riga109);
        // With no shared file, LeggiSys fills ParametriRegDoc from the last-use line, converted
        // once, or with the default when that line is empty.
        EXPECT_EQ(base::impostazioni().ParametriRegDoc, c.attesa);
    }
}
