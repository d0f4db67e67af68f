/*
 * Tests the report UI helpers on real Qt widgets: check lists read and written as S/N text, check
 * boxes, combos, radio groups, colour conversion, date periods, annotations pasted from a table,
 * picture printing, trees written as text and blank pictures. Modal dialogs are handled two ways.
 * quandoColore polls with timers for the colour dialog while the call under test blocks inside it.
 * Table dialogs go through the replaceable finestraTabella().mostra hook from the TabelleTest
 * fixture, which confirms a row synchronously.
 */
#include "base/routine_varie.h"
#include "platform/text_file.h"
#include "report/tabelle_fixture.h"
#include "report/ui/controlli_ui.h"
#include "shell/avvio_programma.h"
#include "shell/ui/gruppo_radio.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

using namespace Qt::StringLiterals;
namespace rui = report::ui;

namespace {

// Must be called before the blocking ScegliColore: the single-shot timers fire inside its modal
// loop, retrying every 5 ms up to 400 times, about 2 s, and give up silently if no QColorDialog
// becomes the active modal widget.
void quandoColore(std::function<void(QColorDialog&)> azione, int tentativi = 400)
{
    QTimer::singleShot(5, [azione, tentativi] {
        if (auto* d = qobject_cast<QColorDialog*>(QApplication::activeModalWidget()))
            azione(*d);
        else if (tentativi > 0)
            quandoColore(azione, tentativi - 1);
    });
}

class ControlliUi : public tabelletest::TabelleTest {
protected:
    // Builds one item per character, ticked for 'S' and unticked for any other character.
    void riempi(QListWidget& l, const QString& stati)
    {
        l.clear();
        for (QChar c : stati) {
            auto* v = new QListWidgetItem(u"voce"_s, &l);
            v->setCheckState(c == u'S' ? Qt::Checked : Qt::Unchecked);
        }
    }
};

TEST_F(ControlliUi, CheckListRoutines)
{
    QListWidget l;
    struct Caso {
        const char* nome;
        QString prima;
        std::function<void(QListWidget&)> azione;
        QString dopo;
    };
    // Inverting sets every item to the opposite of the first item's state rather than flipping
    // each, so SNS gives NNN; with empty text SpunteDaTestoDef ticks all and SpunteDaTesto clears
    // all, and a lower-case n counts as unticked.
    const std::vector<Caso> casi = {
        {"invert from a ticked first item", u"SNS"_s,
         [](QListWidget& x) { rui::InvertiSpunteLista(&x); }, u"NNN"_s},
        {"invert from an unticked first item", u"NSN"_s,
         [](QListWidget& x) { rui::InvertiSpunteLista(&x); }, u"SSS"_s},
        {"tick all", u"NSN"_s, [](QListWidget& x) { rui::SpuntaTuttaLista(&x, true); }, u"SSS"_s},
        {"default flags, empty", u"NNN"_s, [](QListWidget& x) { rui::SpunteDaTestoDef(&x, {}); },
         u"SSS"_s},
        {"flags, empty", u"SSS"_s, [](QListWidget& x) { rui::SpunteDaTesto(&x, {}); }, u"NNN"_s},
        {"flags, short string", u"NNN"_s, [](QListWidget& x) { rui::SpunteDaTesto(&x, u"SnS"_s); },
         u"SNS"_s},
        {"default flags, short string", u"SSS"_s,
         [](QListWidget& x) { rui::SpunteDaTestoDef(&x, u"NS"_s); }, u"NSN"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        riempi(l, c.prima);
        c.azione(l);
        EXPECT_EQ(rui::SpunteInTesto(&l), c.dopo);
        // ContaSpunte must agree with the number of S in the text.
        EXPECT_EQ(rui::ContaSpunte(&l), int(c.dopo.count(u'S')));
    }
    l.clear();
    rui::InvertiSpunteLista(&l);  // an empty list stays empty
    EXPECT_EQ(rui::SpunteInTesto(&l), QString());
}

TEST_F(ControlliUi, CheckBoxComboAndRadioHelpers)
{
    QWidget padre;
    auto* c = new QCheckBox(&padre);
    c->setChecked(true);
    EXPECT_TRUE(rui::CheckAttivo(c));
    c->hide();
    // A ticked but hidden box does not count as active.
    EXPECT_FALSE(rui::CheckAttivo(c));

    QComboBox combo;
    combo.addItems({u"Gennaio"_s, u"Febbraio"_s});
    // The item containing the given text is returned.
    EXPECT_EQ(rui::CercaVoceCombo(&combo, u"bbr"_s), u"Febbraio"_s);

    shell::ui::GruppoRadio gruppo(u"Stampa"_s);
    gruppo.setVoci({u"No"_s, u"Verticale"_s});
    // The result joins the group title and the item "Verticale" with " > ".
    EXPECT_EQ(rui::TestoRadioGroup(&gruppo), u"Stampa > Verticale"_s);

    // With one given name and count 2 the group gets that name, then Bollettario B and C, and its
    // height becomes 76.
    rui::RiempiRadioBollettari(&gruppo, 200, true, {u"Negozio"_s}, 2);
    EXPECT_EQ(gruppo.voci(), QStringList({u"Negozio"_s, u"Bollettario B"_s, u"Bollettario C"_s}));
    EXPECT_EQ(gruppo.height(), 76);
}

TEST_F(ControlliUi, BarcodeComboIsFilledOnlyWhenShort)
{
    QComboBox combo;
    combo.addItems({u"a"_s, u"b"_s});
    // Two items are fewer than needed, so the combo is refilled with 13 names starting at
    // NomeTipoBarcode(0), and index 3 is selected.
    rui::RiempiComboBarcode(&combo, 3);
    ASSERT_EQ(combo.count(), 13);
    EXPECT_EQ(combo.itemText(0), base::NomeTipoBarcode(0));
    EXPECT_EQ(combo.currentIndex(), 3);
    combo.setItemText(0, u"mio"_s);
    // Already full, the combo keeps the custom text and only the selection changes.
    rui::RiempiComboBarcode(&combo, 5);
    EXPECT_EQ(combo.itemText(0), u"mio"_s);
    EXPECT_EQ(combo.currentIndex(), 5);
}

TEST_F(ControlliUi, ColourDialogConvertsWindowsColours)
{
    // The Windows value puts blue in the high byte and red in the low one: (0x12, 0x34, 0x56)
    // gives 0x563412.
    EXPECT_EQ(rui::coloreWindows(QColor(255, 0, 0)), 0x0000FFu);
    EXPECT_EQ(rui::coloreWindows(QColor(0x12, 0x34, 0x56)), 0x563412u);

    quandoColore([](QColorDialog& d) {
        EXPECT_EQ(d.currentColor(), QColor(0, 0, 0));
        d.reject();
    });
    // Starting from -1 the dialog shows black, and cancelling returns -1.
    EXPECT_EQ(rui::ScegliColore(-1), -1);

    quandoColore([](QColorDialog& d) {
        EXPECT_EQ(d.currentColor(), QColor(0x12, 0x34, 0x56));
        d.setCurrentColor(QColor(0, 0, 255));
        d.accept();
    });
    // 0x563412 opens as (0x12, 0x34, 0x56); choosing pure blue returns 0xFF0000 in Windows order.
    EXPECT_EQ(rui::ScegliColore(0x563412), 0xFF0000);
}

TEST_F(ControlliUi, DatePickersFromThePeriodList)
{
    // The working date is 15 May 2024, used below by ImpostaPeriodoDate.
    base::statoDate().GiornoLavoro = 15;
    base::statoDate().MeseLavoro = 5;
    base::statoDate().AnnoLavoro = 2024;
    QWidget padre;
    auto* da = new QDateEdit(QDate(2020, 1, 1), &padre);
    auto* a = new QDateEdit(QDate(2020, 1, 2), &padre);
    auto* periodo = new QComboBox(&padre);
    for (int i = 0; i <= 24; ++i)
        periodo->addItem(QString::number(i));

    // Item 14 with year 2023 gives 1 April to 30 June 2023.
    periodo->setCurrentIndex(14);
    rui::ImpostaPeriodoDaCombo(da, a, periodo, 2023);
    EXPECT_EQ(da->date(), QDate(2023, 4, 1));
    EXPECT_EQ(a->date(), QDate(2023, 6, 30));

    // Item 0 leaves both dates unchanged, and so does a hidden combo below.
    periodo->setCurrentIndex(0);
    rui::ImpostaPeriodoDaCombo(da, a, periodo, 2022);
    EXPECT_EQ(da->date(), QDate(2023, 4, 1));

    periodo->setCurrentIndex(1);
    periodo->hide();
    rui::ImpostaPeriodoDaCombo(da, a, periodo, 2022);
    EXPECT_EQ(da->date(), QDate(2023, 4, 1));

    // Period 2 gives the whole working month, May 2024.
    rui::ImpostaPeriodoDate(da, a, 2);
    EXPECT_EQ(da->date(), QDate(2024, 5, 1));
    EXPECT_EQ(a->date(), QDate(2024, 5, 31));
}

TEST_F(ControlliUi, AnnotationIsPastedBetweenBlanks)
{
    writeBytes(archivi(u"Note.tab"_s), "Consegna urgente | altro\r\n\r\n");
    report::finestraTabella().mostra = [](const report::RichiestaTabella& r) {
        EXPECT_EQ(r.nomeVisualizzato, u"Annotazioni"_s);
        report::StringGrid1_Vis().setCurrent(0, 1);
        report::statoTabella().ConfermaTabellaOk = true;
    };
    QTextEdit editor;
    editor.setPlainText(u"Nota:"_s);
    editor.moveCursor(QTextCursor::End);
    rui::InserisciAnnotazione(&editor, u"Note"_s);
    // Only the first field before "|" is inserted, trimmed, with one blank before it and one
    // after.
    EXPECT_EQ(editor.toPlainText(), u"Nota: Consegna urgente "_s);

    // A dialog that does not confirm leaves the text untouched.
    report::finestraTabella().mostra = [](const report::RichiestaTabella&) {};
    rui::InserisciAnnotazione(&editor, u"Note"_s);
    EXPECT_EQ(editor.toPlainText(), u"Nota: Consegna urgente "_s);
}

// Issue 109: the annotation went through the system clipboard, so what the user had copied was
// lost.
TEST_F(ControlliUi, Issue109_AnAnnotationGoesInAtTheCaretAndTheClipboardKeepsWhatTheUserCopied)
{
    writeBytes(archivi(u"Note.tab"_s), "Consegna urgente | altro\r\n\r\n");
    report::finestraTabella().mostra = [](const report::RichiestaTabella&) {
        report::StringGrid1_Vis().setCurrent(0, 1);
        report::statoTabella().ConfermaTabellaOk = true;
    };
    // The clipboard holds the user's own text, which the insertion must not replace.
    QApplication::clipboard()->setText(u"mio testo"_s);
    QTextEdit editor;
    editor.setPlainText(u"Ritiro in sede"_s);
    QTextCursor cursore = editor.textCursor();
    cursore.setPosition(6);  // after "Ritiro"
    editor.setTextCursor(cursore);
    rui::InserisciAnnotazione(&editor, u"Note"_s);
    // At position 6 the inserted " Consegna urgente " has 18 characters, so the caret ends at 24
    // and the original blank follows, leaving two blanks before "in sede".
    EXPECT_EQ(editor.toPlainText(), u"Ritiro Consegna urgente  in sede"_s);
    EXPECT_EQ(editor.textCursor().position(), 24) << "the caret stands after the annotation";
    EXPECT_EQ(QApplication::clipboard()->text(), u"mio testo"_s);
}

TEST_F(ControlliUi, PictureIsPrintedOnOnePage)
{
    const QString immagine = m_root + u"foto.png"_s;
    // A real picture file is needed for the print to succeed.
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(immagine));
    QPrinter stampante;
    stampante.setOutputFormat(QPrinter::PdfFormat);
    stampante.setOutputFileName(m_root + u"foto.pdf"_s);
    EXPECT_TRUE(rui::StampaImmagineSu(stampante, immagine));
    EXPECT_GT(QFileInfo(m_root + u"foto.pdf"_s).size(), 0);
    QPrinter altra;
    altra.setOutputFormat(QPrinter::PdfFormat);
    altra.setOutputFileName(m_root + u"no.pdf"_s);
    // A missing file makes the print fail.
    EXPECT_FALSE(rui::StampaImmagineSu(altra, m_root + u"manca.png"_s));
    rui::StampaFileImmagine(m_root + u"manca.png"_s);  // no dialog for a missing file
}

TEST_F(ControlliUi, TreeAsIndentedText)
{
    QTreeWidget albero;
    auto* radice = new QTreeWidgetItem(&albero, {u"Entrate"_s});
    new QTreeWidgetItem(radice, {u"Vendite"_s});
    new QTreeWidgetItem(&albero, {u"Uscite"_s});
    // Each item becomes one line, with one tab per level of depth.
    EXPECT_EQ(rui::TestoAlbero(&albero), QStringList({u"Entrate"_s, u"\tVendite"_s, u"Uscite"_s}));

    QString mostrato;
    // The hook records the file it gets and checks that printing and editing are offered and Word
    // is not.
    shell::serviziPrincipale().VisualizzaFileRtf = [&](const QString& file, const QString&,
                                                       bool stampa, bool modifica, bool word) {
        mostrato = file;
        EXPECT_TRUE(stampa);
        EXPECT_TRUE(modifica);
        EXPECT_FALSE(word);
    };
    rui::StampaAlberoTesto(&albero, u"Codici"_s);
    // Reset because the hook refers to the local mostrato, which ends with this test.
    shell::serviziPrincipale() = {};
    EXPECT_EQ(mostrato, base::cartelle().CartellaTmp + u"memo.tmp"_s);
    QStringList righe;
    ASSERT_TRUE(platform::readTextLines(mostrato, righe));
    // The memo file has three tab-only lines, the title after a tab, two more tab-only lines, then
    // the tree lines, each with one extra tab.
    EXPECT_EQ(righe, QStringList({u"\t"_s, u"\t"_s, u"\t"_s, u"\tCodici"_s, u"\t"_s, u"\t"_s,
                                  u"\tEntrate"_s, u"\t\tVendite"_s, u"\tUscite"_s}));
}

TEST_F(ControlliUi, BlankPicture)
{
    QLabel l;
    // The label gets a white picture of exactly 30 by 20 pixels.
    rui::ImmagineVuota(&l, 30, 20);
    EXPECT_EQ(l.pixmap().size(), QSize(30, 20));
    EXPECT_EQ(l.pixmap().toImage().pixelColor(5, 5), QColor(Qt::white));
}

}  // namespace
