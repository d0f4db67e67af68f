/*
 * Tests the macro substitution of bracketed keys: single keys, document macros, the table notes
 * hook, keys named after a record's fields, and the bracket helpers. SetUp fixes today's date, the
 * company and workstation names, two signatures and the current user, so every date and user macro
 * has a known value.
 */
#include "archive/installa.h"
#include "archive/macro.h"
#include "archivio_fixture.h"
#include "base/date.h"
#include "report/tabella.h"
#include "shell/accessi.h"
#include "shell/utenti.h"

#include <vector>

using namespace Qt::StringLiterals;
using namespace archive;
using archiviotest::ArchivioTest;

namespace {

class Macro : public ArchivioTest {
protected:
    void SetUp() override
    {
        ArchivioTest::SetUp();
        // Today is fixed before ImpostaDataLavoro runs, so the day macros are counted from
        // 15/03/2026.
        base::statoDate().oggiFisso = QDate(2026, 3, 15);
        base::ImpostaDataLavoro();
        base::Impostazioni& imp = base::impostazioni();
        imp.NomeAzienda = u"Rossi Srl"_s;
        imp.NomePostazione = u"Cassa"_s;
        imp.Firma1 = u"Il titolare"_s;
        imp.Firma3 = u"Timbro"_s;
        // User 2 is given a name and notes and made current, so [NOME UTENTE] gives LUCIA.
        shell::statoUtenti().NomiUtenti[2] = u"LUCIA"_s;
        shell::statoUtenti().NoteUtenti[2] = u"turno mattina"_s;
        shell::statoAccessi().NumeroUtenteCorrente = 2;
    }
};

TEST_F(Macro, SostituisciChiaveReplacesEveryKeyWithoutRegardToCase)
{
    struct Caso {
        QString testo, chiave, valore, atteso;
    };
    // Cases: keys of any case are all replaced, a value that holds its own key is not searched
    // again, and an empty value removes the key.
    for (const Caso& c : {
             Caso{u"Data: [data doc] e [DATA DOC]."_s, u"DATA DOC"_s, u"01/02/2026"_s,
                  u"Data: 01/02/2026 e 01/02/2026."_s},
             Caso{u"[Nome]"_s, u"nome"_s, u"x"_s, u"x"_s},
             Caso{u"nessuna chiave"_s, u"NOME"_s, u"x"_s, u"nessuna chiave"_s},
             // A value holding its own key is not searched again.
             Caso{u"[A] [a]"_s, u"A"_s, u"<[A]>"_s, u"<[A]> <[A]>"_s},
             Caso{u"[A]"_s, u"A"_s, QString(), QString()},
         }) {
        SCOPED_TRACE(c.testo.toStdString());
        EXPECT_EQ(SostituisciChiave(c.testo, c.chiave, c.valore), c.atteso);
    }
}

TEST_F(Macro, DocumentMacrosTakeTheirValues)
{
    QString r;
    // From the result: [NUM DOC] takes "A/15", [NUM PROG] "77", [DATA DOC] and [DATA CONS] the two
    // dates, and [ANNO2 DOC] the last two digits of the document year. The unset second signature
    // becomes empty and the unknown [ALTRO] stays.
    SostituisciMacroDoc(
        u"Fattura [NUM DOC] ([num prog]) del [DATA DOC], anno [ANNO DOC]/[ANNO2 DOC], "
        "consegna [DATA CONS]; oggi [DATA OGGI], ieri [DATA IERI], domani "
        "[DATA DOMANI], [DATA AVANTIERI]-[DATA DOPODOMANI]; [NOME UTENTE] "
        "([NOTE UTENTE]) a [POSTAZIONE] per [NOME AZIENDA]. [FIRMA 1]|[FIRMA 2]|"
        "[FIRMA 3] [ALTRO]"_s,
        u"77"_s, u"10/02/2025"_s, r, u"12/02/2025"_s, u"A/15"_s);
    EXPECT_EQ(r,
              u"Fattura A/15 (77) del 10/02/2025, anno 2025/25, consegna 12/02/2025; oggi "
              "15/03/2026, ieri 14/03/2026, domani 16/03/2026, 13/03/2026-17/03/2026; LUCIA "
              "(turno mattina) a Cassa per Rossi Srl. Il titolare||Timbro [ALTRO]"_s);

    r = u"vecchio"_s;
    // An empty text still overwrites the output, leaving it empty.
    SostituisciMacroDoc(QString(), u"1"_s, QString(), r, QString(), QString());
    EXPECT_TRUE(r.isEmpty());
}

TEST_F(Macro, TableNotesGetTheMacrosWithoutADocument)
{
    // installa() fills in the table service hook, which takes only the text, so the document keys
    // become empty.
    installa();
    const auto& macro = report::serviziTabella().SostituisciMacroDoc;
    ASSERT_TRUE(macro);
    EXPECT_EQ(macro(u"Visto il [data oggi] da [NOME UTENTE], doc [NUM DOC] del [DATA DOC]"_s),
              u"Visto il 15/03/2026 da LUCIA, doc  del "_s);
}

TEST_F(Macro, FieldKeysOfARecordAndKeysLeftOver)
{
    RecArchivio arc;
    archiviotest::impostaCampi(arc, {{"Ragione Sociale", 20}, {"Sconto", 6}, {"Note", 20}});
    REC_254 rec;
    AzzeraTestoRecord(rec, true);
    ScriviCampoPos(&arc, rec, u"Bianchi Spa"_s, 1);
    ScriviCampoPos(&arc, rec, u"10%"_s, 2);
    ScriviCampoPos(&arc, rec, u"urgente // interno"_s, 3);
    struct Caso {
        QString testo, atteso;
    };
    // Field values are cut in the result: "10%" gives 10 and "urgente // interno" gives "urgente".
    // An unknown key is dropped unless a '#' comes before it, and an unclosed "[x" stays.
    for (const Caso& c : {
             Caso{u"Spett. [ragione sociale], sconto [SCONTO] [Note]"_s,
                  u"Spett. Bianchi Spa, sconto 10 urgente"_s},
             Caso{u"[Ignoto] resta [x"_s, u" resta [x"_s},
             Caso{u"a]b[c]d"_s, u"a]b[c]d"_s},
             Caso{u"#[Ignoto] [Sconto]"_s, u"#[Ignoto] 10"_s},
             Caso{u"nessuna"_s, u"nessuna"_s},
         }) {
        SCOPED_TRACE(c.testo.toStdString());
        QString r;
        SostituisciCampiInTesto(c.testo, &arc, rec, r);
        EXPECT_EQ(r, c.atteso);
    }
}

TEST_F(Macro, BracketHelpers)
{
    struct Caso {
        QString testo, estratto, senzaChiavi;
    };
    // EstraiTraQuadre gives the first key trimmed of spaces, and nothing when a ']' comes before
    // the first '[' or the bracket is never closed; TogliChiaviRimaste removes every closed key.
    for (const Caso& c : {
             Caso{u"[ Nome ] resto"_s, u"Nome"_s, u" resto"_s},
             Caso{u"x[A]y[B]z"_s, u"A"_s, u"xyz"_s},
             Caso{u"]x[A]"_s, QString(), u"]x[A]"_s},
             Caso{u"senza"_s, QString(), u"senza"_s},
             Caso{u"[aperta"_s, QString(), u"[aperta"_s},
         }) {
        SCOPED_TRACE(c.testo.toStdString());
        EXPECT_EQ(EstraiTraQuadre(c.testo), c.estratto);
        EXPECT_EQ(TogliChiaviRimaste(c.testo), c.senzaChiavi);
    }
    EXPECT_EQ(TraQuadre(u"NOME"_s), u"[NOME]"_s);
    // An empty name gives an empty string, not "[]".
    EXPECT_EQ(TraQuadre(QString()), QString());
}

}  // namespace
