// The record editor's processing of typed values, in the program as a user runs it on the walk
// data: the customers' editor opened from the letters command's search, values typed into its
// cells, the messages shown, the cursor and the customers' file written.

#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "platform/paths.h"
#include "support/digita_cella.h"
#include "support/programma_dati_prova.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Fixture on the program started with the walk data; each test reaches the customers' editor only
// through modificaCliente, which registers window handlers with quandoAperta before running the
// command that opens them.
class ElaboraCellaProgramma : public testsupport::ProgrammaDatiProva {
protected:
    /// Opens the editor on a customer of the letters command's search and runs azione in it.
    void modificaCliente(const QString& cliente, const std::function<void(QWidget&)>& azione)
    {
        // Stays false unless the editor really opened, so a customer missing from the search fails
        // the test at the end instead of passing with no check run.
        bool aperto = false;
        // Registered before comando below, since the search window is modal and the command
        // returns only once it is closed.
        quandoAperta(u"FormRicer"_s, [&](QWidget& r) {
            // Shows every record before rigaCon looks up the customer's row in the grid.
            r.findChild<QPushButton*>(u"BitBtn_VisTutti"_s)->click();
            auto* tabella = r.findChild<QTableWidget*>(u"DrawGrid1"_s);
            const int riga = rigaCon(tabella, cliente);
            if (riga >= 0) {
                tabella->setCurrentCell(riga, 2);
                // Registered before the edit click, which opens the editor modally; azione runs
                // inside it, and every test here closes the editor itself.
                quandoAperta(u"FormInser"_s, [&](QWidget& w) {
                    aperto = true;
                    azione(w);
                });
                r.findChild<QPushButton*>(u"SpeedButton_Modifica"_s)->click();
            }
            // Cancel closes the search whether or not the customer was found, so comando can
            // return.
            r.findChild<QPushButton*>(u"BitBtn_Annulla"_s)->click();
        });
        comando(u"Lettere1"_s);
        EXPECT_TRUE(aperto) << cliente.toStdString();
    }

    /// The editor's row showing the field named nome.
    static int rigaCampo(QTableWidget* g, const QString& nome)
    {
        // Column 1 holds the field names, compared after trimming; rows without an item are
        // skipped, and -1 comes back when no row matches, which the callers assert against.
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->item(r, 1) && g->item(r, 1)->text().trimmed() == nome)
                return r;
        return -1;
    }

    [[nodiscard]] QByteArray fileClienti() const
    {
        // A missing or unreadable customers' file gives an empty array, so the contains checks
        // fail instead of the test stopping.
        QFile f(platform::findExistingPath(
            base::UnisciPercorso(base::cartelle().CartellaArchivi, u"clienti.a1r"_s)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(ElaboraCellaProgramma, Issue89_TypedValuesAreCopiedCheckedAndWarnedAboutAsTheyAreLeft)
{
    struct Caso {
        QString campo;
        QString digitato;
        QString atteso;
        QString messaggio;  ///< empty: none, and the cursor moves to the next row
    };
    const QString piva = u"Partita IVA"_s;
    const QString cf = u"Codice Fiscale"_s;
    // The cases run in order on the same customer, so each one sees the values the previous ones
    // left in the grid.
    const std::vector<Caso> casi = {
        // "+" copies the row above, "++" and a row number that row's value.
        {u"Continuazione Rag. Soc."_s, u"+"_s, u"Bianchi Forniture S.r.l."_s, {}},
        {u"Indirizzo"_s, u"++1"_s, u"Bianchi Forniture S.r.l."_s, {}},
        {u"Indirizzo"_s, u"++x"_s, u"++x"_s, {}},
        {u"Indirizzo"_s, u"  Via Garibaldi 12 "_s, u"Via Garibaldi 12"_s, {}},
        {piva, u"01234560018"_s, u"01234560018"_s, u"Errore: Partita IVA errata"_s},
        {piva, u"00000000000"_s, u"00000000000"_s, {}},
        {piva, u"01234560017"_s, u"01234560017"_s, {}},
        {cf, u"rssmra85t10a562s"_s, u"RSSMRA85T10A562S"_s, {}},
        {cf, u"RSSMRA85T10 A562S"_s, u"RSSMRA85T10A562S"_s, {}},
        {cf, u"RSSMRA85T10A562X"_s, u"RSSMRA85T10A562X"_s, u"Errore: Codice Fiscale errato"_s},
        // Office code 000: refused though the check digit is right (a message other than the
        // last one, which the program would not repeat at once).
        {piva, u"12345670009"_s, u"12345670009"_s, u"Errore: Partita IVA errata"_s},
        {piva, u"01234560017"_s, u"01234560017"_s, {}},
        {cf, u"01234560017"_s, u"01234560017"_s, {}},
    };
    QStringList fatti;
    modificaCliente(u"Bianchi Forniture S.r.l."_s, [&](QWidget& w) {
        auto* g = w.findChild<QTableWidget*>(u"StringGridk2"_s);
        for (const Caso& c : casi) {
            const int riga = rigaCampo(g, c.campo);
            ASSERT_GE(riga, 0) << c.campo.toStdString();
            // Cleared before each value so only the messages of this value are compared.
            presenter.clear();
            EXPECT_TRUE(testsupport::digitaCella(g, riga, 2, c.digitato));
            const QString caso = c.campo + u" <- "_s + c.digitato;
            EXPECT_EQ(g->item(riga, 2)->text(), c.atteso) << caso.toStdString();
            EXPECT_EQ(presenter.texts().join(u'\n'), c.messaggio) << caso.toStdString();
            // A message keeps the cursor on the refused row; with none it moves on, e.g. from row
            // 5 to row 6.
            EXPECT_EQ(g->currentRow(), c.messaggio.isEmpty() ? riga + 1 : riga)
                << caso.toStdString();
        }
        presenter.clear();
        // BitBtn1 saves and closes the editor; any message shown while saving lands in fatti,
        // which must stay empty.
        w.findChild<QPushButton*>(u"BitBtn1"_s)->click();
        fatti << presenter.texts();
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_TRUE(fatti.isEmpty()) << fatti.join(u'\n').toStdString();
    const QByteArray dati = fileClienti();
    EXPECT_TRUE(dati.contains("Via Garibaldi 12")) << "the last value typed is saved";
    // The trailing spaces check that the stored value is followed by blanks, not by more digits.
    EXPECT_TRUE(dati.contains("01234560017     ")) << "the company's fiscal code";
}

TEST_F(ElaboraCellaProgramma, Issue89_AForeignCustomersFiscalDataAreNotChecked)
{
    QStringList messaggi;
    QString valore;
    modificaCliente(u"Verdi Costruzioni S.p.A."_s, [&](QWidget& w) {
        auto* g = w.findChild<QTableWidget*>(u"StringGridk2"_s);
        // The country prefix is set to "fr" first; with it the VAT number is kept as typed and no
        // message is shown.
        const int nazione = rigaCampo(g, u"Prefisso fiscale paese (IT)"_s);
        const int riga = rigaCampo(g, u"Partita IVA"_s);
        ASSERT_GE(nazione, 0);
        ASSERT_GE(riga, 0);
        EXPECT_TRUE(testsupport::digitaCella(g, nazione, 2, u"fr"_s));
        // Cleared after the prefix so only the VAT number's messages are captured.
        presenter.clear();
        EXPECT_TRUE(testsupport::digitaCella(g, riga, 2, u"FR123456789"_s));
        messaggi = presenter.texts();
        valore = g->item(riga, 2)->text();
        w.findChild<QPushButton*>(u"BitBtn1"_s)->click();
    });
    EXPECT_EQ(valore, u"FR123456789"_s);
    EXPECT_TRUE(messaggi.isEmpty()) << messaggi.join(u'\n').toStdString();
    EXPECT_TRUE(fileClienti().contains("FR123456789"));
}

TEST_F(ElaboraCellaProgramma, Issue89_TheLengthLabelTurnsAquaPastTheFieldAndTakesTheGridsColourBack)
{
    QStringList testi;
    std::vector<QColor> colori;
    QColor griglia;
    int beep = 0;
    modificaCliente(u"Bianchi Forniture S.r.l."_s, [&](QWidget& w) {
        auto* g = w.findChild<QTableWidget*>(u"StringGridk2"_s);
        auto* etichetta = w.findChild<QLabel*>(u"Label3"_s);
        // The grid's base colour is what the label must show within the field and return to.
        griglia = g->palette().color(QPalette::Base);
        const int riga = rigaCampo(g, u"Provincia"_s);
        ASSERT_GE(riga, 0);
        g->setCurrentCell(riga, 2);
        g->editItem(g->item(riga, 2));
        // The in-place editor exists as a child QLineEdit only after editItem opened it.
        auto* editor = g->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        // Selecting all makes the typed keys replace the province's current text.
        editor->selectAll();
        const int prima = presenter.beeps;
        // "M" gives length 1 of 2; "IL" gives 3 of 2, past the field, and the beep; Backspace
        // brings it back to 2 of 2.
        for (const QString& tasto : {u"M"_s, u"IL"_s}) {
            QTest::keyClicks(editor, tasto);
            testi << etichetta->text();
            colori.push_back(etichetta->palette().color(QPalette::Window));
        }
        QTest::keyClick(editor, Qt::Key_Backspace);
        testi << etichetta->text();
        colori.push_back(etichetta->palette().color(QPalette::Window));
        // Only beeps made during these keys are counted, so exactly one means one for going past
        // the field.
        beep = presenter.beeps - prima;
        // Escape leaves the cell without taking the typed text before the editor is closed.
        QTest::keyClick(editor, Qt::Key_Escape);
        chiudi(w);
    });
    EXPECT_EQ(testi, (QStringList{u"Lung. 1/2"_s, u"Lung. 3/2"_s, u"Lung. 2/2"_s}));
    ASSERT_EQ(colori.size(), 3u);
    EXPECT_EQ(colori[0], griglia) << colori[0].name().toStdString();
    EXPECT_EQ(colori[1], QColor(0x00, 0xFF, 0xFF));
    EXPECT_EQ(colori[2], griglia) << colori[2].name().toStdString();
    EXPECT_EQ(beep, 1);
}

}  // namespace
