/*
 * Exercises the window that builds an electronic-invoice XML from a document's context. The tests
 * drive it only through named widgets and actions and through creato, fileXml, testata and
 * conclusione. Each test starts from the DocXmlTest fixture's contesto(), changes what it needs
 * and clicks "Crea XML" or uses fixturedocxml::creaXml. It then checks the written file, the error
 * page, the recorder's messages and what conclusione stores back into the header. Order matters in
 * several tests: options carry into the next window of the run once conclusione has run, and a run
 * restarted through resetAllState and LeggiUltima keeps only what reached the workstation file.
 */
#include "base/cartelle.h"
#include "base/messaggi.h"
#include "base/presenter.h"
#include "base/routine_varie.h"
#include "base/ultima.h"
#include "docprint/dati_fattura_xml.h"
#include "docprint/fattura_pa.h"
#include "docprint/ui/form_dettaglio_fe.h"
#include "docprint/ui/form_ditta_fe.h"
#include "docprint/ui/form_doc_xml.h"
#include "docprint/ui/form_fasi_xml.h"
#include "docstore/campi_doc.h"
#include "fixture_doc_xml.h"
#include "mail/archivio_fe.h"
#include "mail/documento_elettronico.h"
#include "mail/fattura_elettronica.h"
#include "mail/fattura_fixture.h"
#include "platform/state_reset.h"
#include "report/ui/griglia_widget.h"
#include "support/file_bytes.h"
#include "support/scala_finestre.h"
#include "support/test_env.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFormLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace docprint;
using namespace docprint::ui;

namespace {

using fixturedocxml::riga;

// Adds nothing to the shared fixture, whose contesto(), m_dir and m_rec every test below uses.
class FormDocXmlTest : public fixturedocxml::DocXmlTest {};

}  // namespace

TEST_F(FormDocXmlTest, PreparesAFixtureInvoiceWhoseXmlTheViewerRenders)
{
    TFormDocXml f(contesto());
    // The delivery-note grid is filled from the fixture's rows: row 0, column 0 holds note 15, and
    // its block box starts ticked.
    auto* ddt = f.findChild<QTableWidget*>(u"StringGrid_218"_s);
    ASSERT_NE(ddt, nullptr);
    EXPECT_TRUE(f.findChild<QCheckBox*>(u"CheckBox_218"_s)->isChecked());
    EXPECT_EQ(ddt->item(0, 0)->text(), u"15"_s);
    // Ticking block 24 brings the payment data, including the IBAN, into the file.
    f.findChild<QCheckBox*>(u"CheckBox_24"_s)->setChecked(true);
    fixturedocxml::creaXml(f);
    // creaXml reports its own failures as fatal, so the test stops rather than read a file that
    // may not exist.
    if (HasFatalFailure())
        return;
    const QByteArray xml = testsupport::readBytes(f.fileXml());
    EXPECT_TRUE(xml.contains("<NumeroDDT>15</NumeroDDT>"));
    EXPECT_TRUE(xml.contains("<IBAN>IT60X0542811101000000123456</IBAN>"));
    // The style sheet is chosen from the version read back from the written file, so the rendering
    // follows whatever version the window produced.
    QFile xsl(testsupport::sourceRoot() + u"/help/"_s +
              mail::NomeFoglioStileFE(mail::VersioneFatturaXml(f.fileXml(), false)));
    ASSERT_TRUE(xsl.open(QIODevice::ReadOnly));
    QString html;
    ASSERT_TRUE(mail::TrasformaXml(xml, xsl.readAll(), html).ok);
    EXPECT_TRUE(html.contains(u"Bulloni"_s));

    // conclusione writes the window's data back into the header: sFattutaPa gets the "$1~" prefix
    // and Tp_0no_1PA_2B2B becomes 2.
    f.conclusione();
    EXPECT_TRUE(f.testata().sFattutaPa.startsWith(u"$1~"_s));
    EXPECT_EQ(f.testata().Tp_0no_1PA_2B2B, 2);
}

TEST_F(FormDocXmlTest, SchemaErrorsGoToTheErrorsPageAndAreKeptForTheDocument)
{
    ContestoCreazioneFE c = contesto();
    // A one-character postal code fails the schema, so creation must stop with a message about the
    // CAP.
    c.cliente.cap = u"1"_s;
    {
        TFormDocXml f(c);
        f.findChild<QPushButton*>(u"BitBtn1_CreaXml"_s)->click();
        EXPECT_FALSE(f.creato());
        auto* pagine = f.findChild<QTabWidget*>(u"PageControl1"_s);
        auto* errori = f.findChild<QPlainTextEdit*>(u"Memo_Err"_s);
        // On failure the window switches to the errors page.
        EXPECT_EQ(pagine->currentWidget(), errori);
        EXPECT_TRUE(errori->toPlainText().contains(u"CAP"_s));
        // conclusione keeps the errors with the document, so the next window for the same context
        // shows them again.
        f.conclusione();
    }
    TFormDocXml g(c);
    EXPECT_TRUE(g.findChild<QPlainTextEdit*>(u"Memo_Err"_s)->toPlainText().contains(u"CAP"_s));
    // Only the description differs, and that is enough for the window to treat it as another
    // document with no stored errors.
    ContestoCreazioneFE altro = contesto();
    altro.descrizione = u"Fattura 8 di Altro"_s;
    TFormDocXml h(altro);
    EXPECT_TRUE(h.findChild<QPlainTextEdit*>(u"Memo_Err"_s)->toPlainText().isEmpty());
}

TEST_F(FormDocXmlTest, CreatedXmlShowsOnTheXmlAndTextPagesAndInThePreview)
{
    ContestoCreazioneFE c = contesto();
    QStringList anteprime;
    // The preview callback is recorded instead of opened, and the flag tells the tabular style
    // from the ministerial one.
    c.anteprima = [&](const QString& file, bool tabellare) {
        anteprime.append(file + (tabellare ? u" tabellare"_s : u" ministeriale"_s));
    };
    TFormDocXml f(c);
    f.show();
    auto* anteprima = f.findChild<QPushButton*>(u"Button_StXml"_s);
    ASSERT_NE(anteprima, nullptr);
    EXPECT_FALSE(anteprima->isVisible());  // no file yet
    auto* codice = f.findChild<QLineEdit*>(u"Ed_CodUf1"_s);
    auto etichettaCodice = [&] {
        return qobject_cast<QLabel*>(qobject_cast<QFormLayout*>(codice->parentWidget()->layout())
                                         ->labelForField(codice))
            ->text();
    };
    // The office-code caption follows the recipient kind and reads "Codice SdI" once
    // RadioButton_Prv6 is chosen.
    EXPECT_EQ(etichettaCodice(), u"Codice Ufficio"_s);
    f.findChild<QRadioButton*>(u"RadioButton_Prv6"_s)->setChecked(true);
    EXPECT_EQ(etichettaCodice(), u"Codice SdI"_s);
    f.findChild<QLineEdit*>(u"Ed_CodUf1"_s)->setText(u"0000000"_s);
    f.findChild<QLineEdit*>(u"Ed_ProgrFile1"_s)->setText(u"00007"_s);
    f.findChild<QPushButton*>(u"BitBtn1_CreaXml"_s)->click();
    ASSERT_TRUE(f.creato())
        << f.findChild<QPlainTextEdit*>(u"Memo_Err"_s)->toPlainText().toStdString();
    // Creation by itself opens exactly one preview, in the ministerial style, of the new file.
    EXPECT_EQ(anteprime, QStringList{f.fileXml() + u" ministeriale"_s});

    auto* albero = f.findChild<QTreeWidget*>(u"TreeView_Xml"_s);
    ASSERT_NE(albero, nullptr);
    // The tree has one top item for the XML declaration, and its single child is the root element.
    ASSERT_EQ(albero->topLevelItemCount(), 1);
    QTreeWidgetItem* radice = albero->topLevelItem(0);
    EXPECT_EQ(radice->text(0), u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_s);
    ASSERT_EQ(radice->childCount(), 1);
    EXPECT_TRUE(radice->child(0)->text(0).contains(u"FatturaElettronica"_s));
    // Without "Espandi" the tree shows its root line alone.
    EXPECT_FALSE(radice->isExpanded());
    EXPECT_FALSE(radice->child(0)->isExpanded());
    // Ticking opens at least the first two levels under the declaration, and unticking closes them
    // again. It is left ticked so the next window of the run can be checked for it.
    f.findChild<QCheckBox*>(u"CheckBox_Espandi"_s)->setChecked(true);
    EXPECT_TRUE(radice->isExpanded());
    EXPECT_TRUE(radice->child(0)->child(0)->isExpanded());
    f.findChild<QCheckBox*>(u"CheckBox_Espandi"_s)->setChecked(false);
    EXPECT_FALSE(radice->isExpanded());
    f.findChild<QCheckBox*>(u"CheckBox_Espandi"_s)->setChecked(true);

    auto* testo = f.findChild<QPlainTextEdit*>(u"Memo_Xml"_s);
    ASSERT_NE(testo, nullptr);
    // The text page holds the file's exact bytes once encoded as UTF-8.
    EXPECT_EQ(testo->toPlainText().toUtf8(), testsupport::readBytes(f.fileXml()));
    // Row 1, column 2, counted from 1, is the "?" right after "<" in the declaration, whose
    // character code is 63.
    f.findChild<QSpinBox*>(u"SpinEdit_Riga"_s)->setValue(1);
    f.findChild<QSpinBox*>(u"SpinEdit_Colonna"_s)->setValue(2);
    EXPECT_EQ(f.findChild<QLineEdit*>(u"Edit_Carattere"_s)->text(), u"?"_s);
    EXPECT_EQ(f.findChild<QLabel*>(u"Label_Codice"_s)->text(), u"63"_s);

    EXPECT_TRUE(anteprima->isVisible());
    // Selecting the second radio button of the preview group makes the next preview use the
    // tabular style.
    f.findChild<QRadioButton*>(u"RadioGroup_Antpr_1"_s)->setChecked(true);
    anteprima->click();
    EXPECT_EQ(anteprime.last(), f.fileXml() + u" tabellare"_s);
    // Copy puts the full path on the clipboard, while Edit_NfXml3 shows only the bare file name.
    f.findChild<QPushButton*>(u"Button_copy2"_s)->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), f.fileXml());
    EXPECT_EQ(f.findChild<QLineEdit*>(u"Edit_NfXml3"_s)->text(), QFileInfo(f.fileXml()).fileName());

    // "Controlla" checks the file against the schema; a spoiled file lists its errors.
    m_rec.clear();
    f.findChild<QPushButton*>(u"Button_contr1"_s)->click();
    EXPECT_TRUE(m_rec.texts().join(u' ').contains(u"conforme"_s));
    QByteArray guasto = testsupport::readBytes(f.fileXml());
    // A four-letter currency is enough to break the schema.
    guasto.replace("<Divisa>EUR</Divisa>", "<Divisa>EURO</Divisa>");
    testsupport::writeBytes(f.fileXml(), guasto);
    // The menu action runs the same check as the button, and this time the errors page fills.
    f.findChild<QAction*>(u"Action_Controlla"_s)->trigger();
    EXPECT_FALSE(f.findChild<QPlainTextEdit*>(u"Memo_Err"_s)->toPlainText().isEmpty());

    // Options live on for the next window of the run.
    f.conclusione();
    TFormDocXml g(contesto());
    // Both the preview style and "Espandi" come back in a new window of the same run after
    // conclusione.
    EXPECT_TRUE(g.findChild<QRadioButton*>(u"RadioGroup_Antpr_1"_s)->isChecked());
    EXPECT_TRUE(g.findChild<QCheckBox*>(u"CheckBox_Espandi"_s)->isChecked());
}

// Issue 72: the "Xml" page showed blank rows, stray values and element names under their
// own children; now each element is a row with its own text as value.
TEST_F(FormDocXmlTest, Issue72_TheXmlPageShowsElementsWithTheirOwnValues)
{
    TFormDocXml f(contesto());
    fixturedocxml::creaXml(f);
    if (HasFatalFailure())
        return;
    auto* albero = f.findChild<QTreeWidget*>(u"TreeView_Xml"_s);
    ASSERT_EQ(albero->topLevelItemCount(), 1);
    // The first child of the declaration row is the invoice element, shown with its attributes in
    // brackets.
    QTreeWidgetItem* fattura = albero->topLevelItem(0)->child(0);
    ASSERT_NE(fattura, nullptr);
    EXPECT_TRUE(fattura->text(0).contains(u"FatturaElettronica ("_s))
        << fattura->text(0).toStdString();
    EXPECT_TRUE(fattura->text(0).contains(u"versione=\"FPR12\""_s))
        << fattura->text(0).toStdString();
    // Every row, walked depth first: a name, no blank row, no text of its children.
    QStringList righe;
    // Walks the rows depth first and writes each one indented by one space per level, so the
    // expected lines below can be matched by their indentation.
    std::function<void(QTreeWidgetItem*, int)> visita = [&](QTreeWidgetItem* i, int livello) {
        righe.append(QString(livello, u' ') + i->text(0));
        EXPECT_FALSE(i->text(0).trimmed().isEmpty());
        EXPECT_FALSE(i->text(0).startsWith(u'<'));
        for (int k = 0; k < i->childCount(); ++k)
            visita(i->child(k), livello + 1);
    };
    visita(fattura, 0);
    const QString tutto = righe.join(u'\n');
    // DatiTrasmissione sits at level 2 and IdTrasmittente at 3. Its leaf IdPaese=IT sits at 4:
    // leaves carry name=value on their own row, and parents carry their name alone.
    EXPECT_TRUE(tutto.contains(u"\n   IdTrasmittente\n    IdPaese=IT\n"_s)) << tutto.toStdString();
    EXPECT_TRUE(tutto.contains(u"\n   ProgressivoInvio=00007\n"_s)) << tutto.toStdString();
    EXPECT_TRUE(tutto.contains(u"\n  DatiTrasmissione\n"_s)) << tutto.toStdString();
}

// Issue 72: at 1366 x 768 "Documento emesso...art 73 DPR  633/72" and the chargeability
// "S   scissione dei pagamenti" were cut.
TEST_F(FormDocXmlTest, Issue72_NoCaptionOfTheDataPageIsCutOnA1366x768Screen)
{
    TFormDocXml f(contesto());
    // The window is fitted to a 1366 by 728 screen area before it shows, so every width measured
    // below is the one on that screen.
    f.adattaAlloSchermo(QRect(0, 0, 1366, 728));
    f.show();
    // Opens the optional blocks whose boxes exist, so their captions are measured too.
    for (const char16_t* nome : {u"CheckBox_AltriDoc", u"CheckBox_Dett"})
        if (auto* c = f.findChild<QCheckBox*>(QString::fromUtf16(nome)))
            c->setChecked(true);
    auto* esigibilita = f.findChild<QComboBox*>(u"Cb_EsigIva5"_s);
    ASSERT_NE(esigibilita, nullptr);
    // Entry 3 of the chargeability list is selected, so its text is the one that must fit.
    esigibilita->setCurrentIndex(3);
    QApplication::processEvents();
    auto* pagina = f.findChild<QWidget*>(u"TabSheet_Dati"_s);
    ASSERT_NE(pagina, nullptr);
    // If this box were hidden, the loops below could pass without ever measuring it.
    ASSERT_TRUE(f.findChild<QCheckBox*>(u"CheckBox_Art73"_s)->isVisible());
    QStringList tagliati;
    const auto pulsanti = pagina->findChildren<QAbstractButton*>();
    // A button or label is counted as cut when its width is below its size hint.
    for (QAbstractButton* b : pulsanti)
        if (b->isVisible() && !b->text().isEmpty() && b->width() < b->sizeHint().width())
            tagliati.append(b->text());
    const auto etichette = pagina->findChildren<QLabel*>();
    for (QLabel* l : etichette)
        if (l->isVisible() && !l->wordWrap() && !l->text().isEmpty() &&
            l->width() < l->sizeHint().width())
            tagliati.append(l->text());
    const auto liste = pagina->findChildren<QComboBox*>();
    for (QComboBox* c : liste) {
        // Editable lists are skipped, since their text sits in an inner line edit rather than in
        // the style's edit field.
        if (!c->isVisible() || c->isEditable())
            continue;
        // For combo boxes the room is the edit field inside the frame, taken from the style and
        // compared with the width of the current text.
        QStyleOptionComboBox o;
        o.initFrom(c);
        const QRect campo =
            c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c);
        if (campo.width() < c->fontMetrics().horizontalAdvance(c->currentText()))
            tagliati.append(c->currentText());
    }
    EXPECT_TRUE(tagliati.isEmpty()) << tagliati.join(u" | "_s).toStdString();
}

TEST_F(FormDocXmlTest, OtherDataPageStoresTheExchangeDataAndBlocksCreation)
{
    ContestoCreazioneFE c = contesto();
    // Only the first and the eleventh of the SdI values are given, to check that the last position
    // survives the round trip.
    c.testata.sDati_SdI = docstore::ComponiDatiSdI(
        {u"4711"_s, {}, {}, {}, {}, {}, {}, {}, {}, {}, u"undicesimo"_s}, false);
    c.testata.StatoFE = 1;
    TFormDocXml f(c);
    f.show();
    // The action switches to the page that holds the exchange data.
    f.findChild<QAction*>(u"Action_PaginaAltriDati"_s)->trigger();
    auto* sdi1 = f.findChild<QLineEdit*>(u"Edit_SdI1"_s);
    ASSERT_NE(sdi1, nullptr);
    EXPECT_EQ(sdi1->text(), u"4711"_s);
    // The exchange values stay read-only until CheckBox_ConsMod is ticked.
    EXPECT_TRUE(sdi1->isReadOnly());
    EXPECT_EQ(f.findChild<QComboBox*>(u"ComboBox_StatoFE"_s)->currentIndex(), 1);
    // Without reserved commands, the box that saves the XML name stays hidden.
    EXPECT_FALSE(f.findChild<QCheckBox*>(u"CheckBox_SavNfXml"_s)->isVisible());
    f.findChild<QCheckBox*>(u"CheckBox_ConsMod"_s)->setChecked(true);
    EXPECT_FALSE(sdi1->isReadOnly());
    sdi1->setText(u"4712"_s);
    f.findChild<QComboBox*>(u"ComboBox_StatoFE"_s)->setCurrentIndex(3);

    auto* crea = f.findChild<QPushButton*>(u"BitBtn1_CreaXml"_s);
    auto* bloccata = f.findChild<QPushButton*>(u"BitBtn1_BlocXml"_s);
    EXPECT_TRUE(crea->isVisible());
    EXPECT_FALSE(bloccata->isVisible());
    // Ticking the block swaps the create button for the blocked one and hides the create action.
    f.findChild<QCheckBox*>(u"CheckBox_BlocXml"_s)->setChecked(true);
    EXPECT_FALSE(crea->isVisible());
    EXPECT_TRUE(bloccata->isVisible());
    EXPECT_FALSE(f.findChild<QAction*>(u"Action_CreaXml"_s)->isVisible());

    f.conclusione();
    // After conclusione the header carries the edited first value, the untouched eleventh value,
    // the block flag and state 3.
    const DatiSdIFE letti = DatiSdIDaTestata(f.testata());
    EXPECT_EQ(letti.valori[0], u"4712"_s);
    EXPECT_EQ(letti.valori[10], u"undicesimo"_s);
    EXPECT_TRUE(letti.bloccata);
    EXPECT_EQ(f.testata().StatoFE, 3);
}

TEST_F(FormDocXmlTest, ReservedCommandsLetTheXmlNameBeSaved)
{
    ContestoCreazioneFE c = contesto();
    c.comandiRiservati = true;
    // The defaults file lives in the temporary folder, so saving defaults touches nothing outside
    // the test.
    c.fileDefault = m_dir.filePath(u"ParDocXml9.dat"_s);
    TFormDocXml f(c);
    f.show();
    f.findChild<QAction*>(u"Action_PaginaAltriDati"_s)->trigger();
    auto* salva = f.findChild<QCheckBox*>(u"CheckBox_SavNfXml"_s);
    auto* nome = f.findChild<QLineEdit*>(u"Edit_NfXml3"_s);
    EXPECT_TRUE(salva->isVisible());
    // Editable while "Salva" shows (issue 108), ticked or not.
    EXPECT_FALSE(nome->isReadOnly());
    salva->setChecked(true);
    EXPECT_FALSE(nome->isReadOnly());
    // The name typed starts with a relative folder, which conclusione must drop.
    nome->setText(u"../IT01234567890_00099"_s);

    // The window's data become the defaults of the next documents.
    f.findChild<QLineEdit*>(u"Ed_PecCl1"_s)->setText(u"predefinita@pec.it"_s);
    // Saving the defaults writes the window's data to fileDefault, where CaricaDefaultFE reads
    // them back.
    f.findChild<QAction*>(u"Action_SalvaDefault"_s)->trigger();
    DatiCreazioneFE predefiniti;
    EsitoDatiFE esito;
    ASSERT_TRUE(CaricaDefaultFE(c.fileDefault, predefiniti, esito));
    EXPECT_EQ(predefiniti.Ed_PecCl1, u"predefinita@pec.it"_s);

    f.conclusione();
    EXPECT_EQ(f.testata().nf_Xml, u"IT01234567890_00099"_s);  // a bare name only
}

// Issue 108: the XML name was read-only until "Salva" was ticked; it is editable while "Salva"
// shows, and a name typed ticks it, so what the user typed is the name saved.
TEST_F(FormDocXmlTest, Issue108_TheXmlNameIsEditableWhileSaveShowsAndTypingItKeepsIt)
{
    for (const bool riservati : {false, true}) {
        SCOPED_TRACE(riservati);
        ContestoCreazioneFE c = contesto();
        c.comandiRiservati = riservati;
        TFormDocXml f(c);
        f.show();
        f.findChild<QAction*>(u"Action_PaginaAltriDati"_s)->trigger();
        auto* salva = f.findChild<QCheckBox*>(u"CheckBox_SavNfXml"_s);
        auto* nome = f.findChild<QLineEdit*>(u"Edit_NfXml3"_s);
        // Without reserved commands the Save box is hidden and the name is read-only; with them
        // the name is editable and the box starts unticked.
        EXPECT_EQ(salva->isVisible(), riservati);
        EXPECT_EQ(nome->isReadOnly(), !riservati);
        EXPECT_FALSE(salva->isChecked());
        if (!riservati)
            continue;
        nome->setFocus();
        nome->selectAll();
        // Typing into the name ticks the box by itself, so conclusione stores what was typed.
        QTest::keyClicks(nome, u"IT01234567890_00042"_s);
        EXPECT_TRUE(salva->isChecked());
        f.conclusione();
        EXPECT_EQ(f.testata().nf_Xml, u"IT01234567890_00042"_s);
    }
}

TEST_F(FormDocXmlTest, ModeNineConvertsTheOlderDataFileWithoutAWindow)
{
    ContestoCreazioneFE c = contesto();
    c.modo = 9;
    c.fileDatiVecchi = m_dir.filePath(u"vecchio.dat"_s);
    // With no old data file there is nothing to convert, so the call fails.
    EXPECT_FALSE(ApriCreazioneFE(c));
    QByteArray b;
    // Forty CRLF lines, with the office code on index 28, the 29th line: the conversion must pick
    // it up from that position.
    for (int i = 0; i < 40; ++i)
        b += i == 28 ? "UFE123\r\n" : "\r\n";
    testsupport::writeBytes(c.fileDatiVecchi, b);
    ASSERT_TRUE(ApriCreazioneFE(c));
    DatiCreazioneFE d;
    (void)CaricaDatiFatturaElettronica(c.testata.sFattutaPa, d);
    EXPECT_EQ(d.Ed_CodUf1, u"UFE123"_s);
}

TEST_F(FormDocXmlTest, TheTitleShowsAProtectedDocumentAndTheMarkOfDataStoredSinceTheStart)
{
    const QString base = base::AggiungiPrefissoTitolo(
        u"Documento Elettronico in formato Xml -> Fattura 7 di Cliente S.p.A."_s);
    ContestoCreazioneFE protetto = contesto();
    // A document that cannot be changed gets the protected mark in its title and offers only
    // "Chiudi".
    protetto.opzioni.modificabile = false;
    {
        TFormDocXml f(protetto);
        EXPECT_EQ(f.windowTitle(), base + u" <<<Doc. Protetto>>>"_s);
        EXPECT_EQ(f.findChild<QPushButton*>(u"BitBtn2"_s)->text(), u"Chiudi"_s);
    }
    {
        // Nothing stored yet: a plain title.
        TFormDocXml f(contesto());
        EXPECT_EQ(f.windowTitle(), base);
        // conclusione stores this window's data, so the next window, opened in mode 0, shows the
        // "[modific.]" mark and calls its cancel button "Annulla".
        f.conclusione();
    }
    ContestoCreazioneFE interattivo = contesto();
    interattivo.modo = 0;
    TFormDocXml f(interattivo);
    EXPECT_EQ(f.windowTitle(), base + u" [modific.]"_s);
    EXPECT_EQ(f.findChild<QPushButton*>(u"BitBtn2"_s)->text(), u"Annulla"_s);
    EXPECT_EQ(f.findChild<QAction*>(u"Action_Chiudi"_s)->text(), u"Annulla ed Esci"_s);
}

TEST_F(FormDocXmlTest, TheRecipientLabelSplitsANaturalPersonsNameAndShowsAnAmpersand)
{
    ContestoCreazioneFE c = contesto();
    c.testata.DestFattNom1 = u"Rossi & Figli"_s;
    c.testata.DestFattNom2 = u"s.r.l."_s;
    TFormDocXml f(c);
    auto* etichetta = f.findChild<QLabel*>(u"Label_Destinatario"_s);
    ASSERT_TRUE(etichetta);
    // The two name parts are joined by one space, the ampersand stays as written, and the label is
    // styled maroon.
    EXPECT_EQ(etichetta->text(), u"Rossi & Figli s.r.l."_s);
    EXPECT_TRUE(etichetta->styleSheet().contains(u"maroon"_s));

    // As a natural person the label splits the name and turns blue. The expected text is built
    // with the same NomeCognomeDestinatario call instead of a hard-coded split.
    f.findChild<QCheckBox*>(u"CheckBox_Fis6"_s)->setChecked(true);
    QString primo;
    QString resto;
    docstore::NomeCognomeDestinatario(c.testata, primo, resto);
    EXPECT_EQ(etichetta->text(), u"Cognome: "_s + primo + u"      Nome: "_s + resto);
    EXPECT_TRUE(etichetta->styleSheet().contains(u"blue"_s));
}

// The recipient label has no buddy, so Qt shows its text as written: the name goes in as it is.
TEST_F(FormDocXmlTest, Issue109_TheRecipientLabelShowsTheNameAsItIs)
{
    // Names with one ampersand, two ampersands, none, and markup with one: each must keep its
    // ampersand count and show as plain text, whichever kind of person is chosen.
    const std::vector<QString> nomi = {u"A & B"_s, u"A&&B"_s, u"AB"_s, u"<b>A</b> & B"_s};
    for (const QString& nome : nomi) {
        for (const bool fisica : {false, true}) {
            SCOPED_TRACE(nome.toStdString() + (fisica ? " natural person" : ""));
            ContestoCreazioneFE c = contesto();
            c.testata.DestFattNom1 = nome;
            c.testata.DestFattNom2 = u"s.r.l."_s;
            TFormDocXml f(c);
            f.findChild<QCheckBox*>(u"CheckBox_Fis6"_s)->setChecked(fisica);
            auto* etichetta = f.findChild<QLabel*>(u"Label_Destinatario"_s);
            QString atteso = nome + u" s.r.l."_s;
            if (fisica) {
                QString primo;
                QString resto;
                docstore::NomeCognomeDestinatario(c.testata, primo, resto);
                atteso = u"Cognome: "_s + primo + u"      Nome: "_s + resto;
            }
            EXPECT_EQ(etichetta->text(), atteso);
            EXPECT_EQ(etichetta->text().count(u'&'), nome.count(u'&'));
            EXPECT_EQ(etichetta->textFormat(), Qt::PlainText);
        }
    }
}

TEST_F(FormDocXmlTest, TheStampDutyCalculationSetsTheModifiedMarkWhenItChangesTheData)
{
    const QString base = base::AggiungiPrefissoTitolo(
        u"Documento Elettronico in formato Xml -> Fattura 7 di Cliente S.p.A."_s);
    {
        // Under the threshold the box stays as it is: no mark.
        ContestoCreazioneFE c = contesto();
        // bollo is given by position. This case and the next differ in the second value, 77.47
        // against 30, and in the fourth flag.
        c.bollo = {true, 77.47, false, false, 12};
        TFormDocXml f(c);
        auto* calcola = f.findChild<QPushButton*>(u"Button_Calc"_s);
        ASSERT_NE(calcola, nullptr);
        ASSERT_TRUE(calcola->isEnabled());
        calcola->click();
        EXPECT_FALSE(f.findChild<QCheckBox*>(u"CheckBox_BolVirt"_s)->isChecked());
        EXPECT_EQ(f.windowTitle(), base);
    }
    {
        ContestoCreazioneFE c = contesto();
        c.bollo = {true, 30, false, true, 12};
        TFormDocXml f(c);
        // The duty is typed as "2,00" with a decimal comma. After Calcola, SPEBOLLI holds 2 and
        // TOT_FATTURA holds 50.8.
        f.findChild<QLineEdit*>(u"Ed_21162"_s)->setText(u"2,00"_s);
        f.findChild<QPushButton*>(u"Button_Calc"_s)->click();
        EXPECT_TRUE(f.findChild<QCheckBox*>(u"CheckBox_BolVirt"_s)->isChecked());
        EXPECT_TRUE(f.findChild<QLineEdit*>(u"Ed_21162"_s)->isVisibleTo(&f));
        EXPECT_EQ(f.windowTitle(), base + u" [modific.]"_s);
        EXPECT_DOUBLE_EQ(f.testata().SPEBOLLI, 2);
        EXPECT_DOUBLE_EQ(f.testata().TOT_FATTURA, 50.8);
        f.conclusione();
        // conclusione stores the amount in sFattutaPa in the same comma form, followed by the "~"
        // separator.
        EXPECT_TRUE(f.testata().sFattutaPa.contains(u"2,00~"_s));
    }
    ContestoCreazioneFE protetto = contesto();
    protetto.opzioni.modificabile = false;
    protetto.bollo = {true, 30, false, true, 12};
    TFormDocXml f(protetto);
    // A protected document cannot run the calculation at all.
    EXPECT_FALSE(f.findChild<QPushButton*>(u"Button_Calc"_s)->isEnabled());
}

TEST_F(FormDocXmlTest, TickedCreationChecksStopTheFileAndListTheirProblems)
{
    TFormDocXml f(contesto());
    f.findChild<QRadioButton*>(u"RadioButton_Prv6"_s)->setChecked(true);
    // An office code of a public administration, which the format takes for any recipient.
    f.findChild<QLineEdit*>(u"Ed_CodUf1"_s)->setText(u"UFE123"_s);
    f.findChild<QLineEdit*>(u"Ed_ProgrFile1"_s)->setText(u"00007"_s);
    // With the recipient check ticked, this code is refused, so nothing is written and fileXml
    // stays empty.
    f.findChild<QPushButton*>(u"BitBtn1_CreaXml"_s)->click();
    EXPECT_FALSE(f.creato());
    auto* errori = f.findChild<QPlainTextEdit*>(u"Memo_Err"_s);
    EXPECT_EQ(f.findChild<QTabWidget*>(u"PageControl1"_s)->currentWidget(), errori);
    EXPECT_TRUE(errori->toPlainText().contains(u"Codice SdI"_s));
    EXPECT_TRUE(f.fileXml().isEmpty());

    // Unticked on the "Parametri" page, the check lets it through.
    f.findChild<QCheckBox*>(u"CheckBox_ContrDest"_s)->setChecked(false);
    f.findChild<QPushButton*>(u"BitBtn1_CreaXml"_s)->click();
    EXPECT_TRUE(f.creato()) << errori->toPlainText().toStdString();

    // The ticks are kept in the workstation's file.
    f.conclusione();
    // Simulates a new run: the state is cleared, the presenter set again, and the workstation file
    // read from the temporary Sys folder, so only what was written there carries over.
    platform::resetAllState();
    base::setPresenter(&m_rec);
    base::cartelle().CartellaDatiSys = m_dir.path() + u"/Sys/"_s;
    base::ImpostaDefaultUltima();
    base::LeggiUltima();
    TFormDocXml g(contesto());
    EXPECT_FALSE(g.findChild<QCheckBox*>(u"CheckBox_ContrDest"_s)->isChecked());
    // The recipient check stays unticked as saved, while CheckBox_ContrIdFisc, never touched,
    // stays ticked.
    EXPECT_TRUE(g.findChild<QCheckBox*>(u"CheckBox_ContrIdFisc"_s)->isChecked());
}

// Firm data mended from the window's own "Utilità" reach the next file at once.
TEST_F(FormDocXmlTest, FirmDataSavedFromTheWindowReachTheNextFile)
{
    ContestoCreazioneFE c = contesto();
    // With nfXml cleared, the file name is built from nomeXml, so the identifier in the name shows
    // which firm data were used.
    c.documento.nfXml.clear();
    DatiNomeXml nome;
    nome.codiceNazione = u"IT"_s;
    nome.idFiscale = u"01234567890"_s;
    c.nomeXml = nome;
    // progressivoInvio turns a number into the file progressive, so 3 becomes P0003.
    c.progressivoInvio = [](int n) { return u"P"_s + QString::number(n).rightJustified(4, u'0'); };
    bool salva = false;
    // The callback reads salva when it is called, so crea can change it just before it triggers
    // the action.
    c.pulsanti.datiDitta = [&salva] { return salva; };
    // leggiDitta supplies firm data with another tax id, which the window receives after its firm
    // dialog.
    c.leggiDitta = [] {
        DatiDittaFE d;
        d.imposta(5, u"IT"_s);
        d.imposta(6, u"09876543210"_s);
        d.imposta(12, u"Nuova Ditta S.r.l."_s);
        d.imposta(13, u"Via Roma 1"_s);
        d.imposta(15, u"40100"_s);
        d.imposta(16, u"Bologna"_s);
        return DittaLettaFE{d, {}};
    };
    // An ASSERT inside this lambda returns only from the lambda, and the test goes on after it.
    const auto crea =
        [](TFormDocXml& f, bool salvaDitta, bool& salva) {
            auto* voce = f.findChild<QAction*>(u"Action_DatiDitta"_s);
            ASSERT_NE(voce, nullptr);
            salva = salvaDitta;
            voce->trigger();
            f.findChild<QRadioButton*>(u"RadioButton_Prv6"_s)->setChecked(true);
            f.findChild<QLineEdit*>(u"Ed_CodUf1"_s)->setText(u"0000000"_s);
            f.findChild<QPushButton*>(u"BitBtn1_CreaXml"_s)->click();
            ASSERT_TRUE(f.creato())
                << f.findChild<QPlainTextEdit*>(u"Memo_Err"_s)->toPlainText().toStdString();
        };
    {
        // Closed without saving: nothing changes.
        TFormDocXml f(c);
        crea(f, false, salva);
        EXPECT_TRUE(QFileInfo(f.fileXml()).fileName().startsWith(u"IT01234567890_"_s))
            << f.fileXml().toStdString();
    }
    TFormDocXml f(c);
    crea(f, true, salva);
    // Once saved, both the file name and IdCodice in the XML take the new tax id.
    EXPECT_TRUE(QFileInfo(f.fileXml()).fileName().startsWith(u"IT09876543210_"_s))
        << f.fileXml().toStdString();
    EXPECT_TRUE(testsupport::readBytes(f.fileXml()).contains("<IdCodice>09876543210</IdCodice>"));
}

TEST_F(FormDocXmlTest, AnEmptyFileProgressiveTakesTheOneOfTheTransmissionNumber)
{
    ContestoCreazioneFE c = contesto();
    c.documento.nfXml.clear();
    DatiNomeXml nome;
    nome.codiceNazione = u"IT"_s;
    nome.idFiscale = u"01234567890"_s;
    c.nomeXml = nome;
    c.progressivoInvio = [](int n) { return u"P"_s + QString::number(n).rightJustified(4, u'0'); };
    TFormDocXml f(c);
    f.findChild<QRadioButton*>(u"RadioButton_Prv6"_s)->setChecked(true);
    f.findChild<QLineEdit*>(u"Ed_CodUf1"_s)->setText(u"0000000"_s);
    // An empty file progressive takes the send number 3, which progressivoInvio turns into P0003.
    f.findChild<QLineEdit*>(u"Ed_ProgrFile1"_s)->clear();
    f.findChild<QSpinBox*>(u"SpinEdit_Inv"_s)->setValue(3);
    f.findChild<QPushButton*>(u"BitBtn1_CreaXml"_s)->click();
    ASSERT_TRUE(f.creato())
        << f.findChild<QPlainTextEdit*>(u"Memo_Err"_s)->toPlainText().toStdString();
    EXPECT_EQ(QFileInfo(f.fileXml()).fileName(), u"IT01234567890_P0003.xml"_s);
    EXPECT_TRUE(
        testsupport::readBytes(f.fileXml()).contains("<ProgressivoInvio>P0003</ProgressivoInvio>"));
    // The header stores the name without the ".xml" extension.
    EXPECT_EQ(f.testata().nf_Xml, u"IT01234567890_P0003"_s);

    // A typed progressive wins over the number.
    ContestoCreazioneFE d = c;
    TFormDocXml g(d);
    g.findChild<QRadioButton*>(u"RadioButton_Prv6"_s)->setChecked(true);
    g.findChild<QLineEdit*>(u"Ed_CodUf1"_s)->setText(u"0000000"_s);
    g.findChild<QLineEdit*>(u"Ed_ProgrFile1"_s)->setText(u"00042"_s);
    g.findChild<QSpinBox*>(u"SpinEdit_Inv"_s)->setValue(3);
    g.findChild<QPushButton*>(u"BitBtn1_CreaXml"_s)->click();
    ASSERT_TRUE(g.creato());
    EXPECT_EQ(QFileInfo(g.fileXml()).fileName(), u"IT01234567890_00042.xml"_s);
}

// "1x" typed as the number an empty file progressive comes from read as 1, and "Crea XML" named
// the file with it. The number is taken as typed: one that does not read (or is out of range)
// makes no file, with the message, and the box shows its number again; one that reads names
// the file.
TEST_F(FormDocXmlTest, Issue107_ASendNumberThatDoesNotReadMakesNoFile)
{
    ContestoCreazioneFE c = contesto();
    c.documento.nfXml.clear();
    DatiNomeXml nome;
    nome.codiceNazione = u"IT"_s;
    nome.idFiscale = u"01234567890"_s;
    c.nomeXml = nome;
    c.progressivoInvio = [](int n) { return u"P"_s + QString::number(n).rightJustified(4, u'0'); };
    TFormDocXml f(c);
    f.show();
    // The window is made active so that focus and key presses reach the spin box.
    QApplication::setActiveWindow(&f);
    f.findChild<QRadioButton*>(u"RadioButton_Prv6"_s)->setChecked(true);
    f.findChild<QLineEdit*>(u"Ed_CodUf1"_s)->setText(u"0000000"_s);
    f.findChild<QLineEdit*>(u"Ed_ProgrFile1"_s)->clear();
    auto* numero = f.findChild<QSpinBox*>(u"SpinEdit_Inv"_s);
    numero->setValue(3);
    // Typing over the whole selection puts the exact string into the box, not a value Qt has
    // already parsed.
    const auto digita = [numero](const QString& testo) {
        numero->setFocus();
        numero->selectAll();
        QTest::keyClicks(numero, testo);
    };
    // "1x" and "abc" do not read as numbers, and 100 is out of range. Each must give the same
    // message and put 3 back in the box.
    for (const QString& digitato : {u"1x"_s, u"abc"_s, u"100"_s}) {
        SCOPED_TRACE(digitato.toStdString());
        m_rec.clear();
        digita(digitato);
        f.findChild<QPushButton*>(u"BitBtn1_CreaXml"_s)->click();
        EXPECT_FALSE(f.creato());
        EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Numero \""_s + digitato + u"\" errato"_s});
        EXPECT_EQ(numero->text(), u"3"_s);
        // An .xml file anywhere under the Xml folder would mean a file was made anyway.
        QDirIterator file(m_dir.path() + u"/Xml"_s, {u"*.xml"_s}, QDir::Files,
                          QDirIterator::Subdirectories);
        // gtest evaluates the streamed message only on failure, so next() is called only when a
        // file was found and then names it.
        EXPECT_FALSE(file.hasNext()) << file.next().toStdString();
    }
    m_rec.clear();
    // A number that reads names the file: 4 becomes P0004.
    digita(u"4"_s);
    f.findChild<QPushButton*>(u"BitBtn1_CreaXml"_s)->click();
    ASSERT_TRUE(f.creato())
        << f.findChild<QPlainTextEdit*>(u"Memo_Err"_s)->toPlainText().toStdString();
    EXPECT_EQ(QFileInfo(f.fileXml()).fileName(), u"IT01234567890_P0004.xml"_s);
    EXPECT_TRUE(
        testsupport::readBytes(f.fileXml()).contains("<ProgressivoInvio>P0004</ProgressivoInvio>"));
}

// The text page's row and column read as 1 when "1x" was typed. They are taken as typed: one
// that does not read shows the message and leaves the row shown; one that reads shows its row.
TEST_F(FormDocXmlTest, Issue107_ARowOrColumnThatDoesNotReadLeavesTheTextPageAsItWas)
{
    TFormDocXml f(contesto());
    f.show();
    QApplication::setActiveWindow(&f);
    f.findChild<QRadioButton*>(u"RadioButton_Prv6"_s)->setChecked(true);
    f.findChild<QLineEdit*>(u"Ed_CodUf1"_s)->setText(u"0000000"_s);
    f.findChild<QLineEdit*>(u"Ed_ProgrFile1"_s)->setText(u"00007"_s);
    f.findChild<QPushButton*>(u"BitBtn1_CreaXml"_s)->click();
    ASSERT_TRUE(f.creato());
    // Switches to the text page, where the row and column boxes are.
    f.findChild<QTabWidget*>(u"PageControl1"_s)
        ->setCurrentWidget(f.findChild<QWidget*>(u"TabSheet_Testo"_s));
    auto* riga = f.findChild<QSpinBox*>(u"SpinEdit_Riga"_s);
    auto* colonna = f.findChild<QSpinBox*>(u"SpinEdit_Colonna"_s);
    auto* testoRiga = f.findChild<QLineEdit*>(u"Edit_Riga"_s);
    auto* carattere = f.findChild<QLineEdit*>(u"Edit_Carattere"_s);
    // Row 2 and column 2 give a reference line and character that every bad entry must leave
    // unchanged.
    riga->setValue(2);
    colonna->setValue(2);
    const QString riga2 = testoRiga->text();
    const QString carattere2 = carattere->text();
    ASSERT_FALSE(riga2.isEmpty());
    struct Caso {
        QSpinBox* casella;
        QString digitato;
    };
    const std::vector<Caso> casi{
        {riga, u"1x"_s}, {riga, u"abc"_s}, {colonna, u"1x"_s}, {colonna, u"0"_s}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.casella->objectName().toStdString() + " " + c.digitato.toStdString());
        m_rec.clear();
        c.casella->setFocus();
        c.casella->selectAll();
        QTest::keyClicks(c.casella, c.digitato);
        // Return commits the typed text, and that is when the box reads it.
        QTest::keyClick(c.casella, Qt::Key_Return);
        EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Numero \""_s + c.digitato + u"\" errato"_s});
        EXPECT_EQ(c.casella->text(), u"2"_s);
        EXPECT_EQ(testoRiga->text(), riga2);
        EXPECT_EQ(carattere->text(), carattere2);
    }
    m_rec.clear();
    riga->setFocus();
    riga->selectAll();
    // Row 1 reads: the line shown is the XML declaration, and column 2 is still "?", with no
    // message.
    QTest::keyClicks(riga, u"1"_s);
    QTest::keyClick(riga, Qt::Key_Return);
    EXPECT_TRUE(testoRiga->text().startsWith(u"<?xml"_s)) << testoRiga->text().toStdString();
    EXPECT_EQ(carattere->text(), u"?"_s);
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
}

TEST_F(FormDocXmlTest, TheYearAndSeriesNameHidesTheFileProgressiveAndTheOfficeCodeStartsAt999999)
{
    for (const bool annoSerie : {false, true}) {
        SCOPED_TRACE(annoSerie);
        ContestoCreazioneFE c = contesto();
        DatiNomeXml nome;
        // NomeXmlAnnoSerieOk switches the naming scheme; with it on, the whole progressive row
        // hides, caption included.
        nome.NomeXmlAnnoSerieOk = annoSerie;
        c.nomeXml = nome;
        TFormDocXml f(c);
        f.show();
        auto* progr = f.findChild<QLineEdit*>(u"Ed_ProgrFile1"_s);
        auto* numero = f.findChild<QSpinBox*>(u"SpinEdit_Inv"_s);
        auto* form = qobject_cast<QFormLayout*>(progr->parentWidget()->layout());
        int riga = -1;
        // The progressive shares its row with the send number inside a nested layout, so the row
        // is found by searching each field layout for it.
        for (int r = 0; r < form->rowCount(); ++r) {
            QLayoutItem* campo = form->itemAt(r, QFormLayout::FieldRole);
            if (campo && campo->layout() && campo->layout()->indexOf(progr) >= 0)
                riga = r;
        }
        ASSERT_GE(riga, 0);
        QWidget* etichetta = form->itemAt(riga, QFormLayout::LabelRole)->widget();
        EXPECT_EQ(qobject_cast<QLabel*>(etichetta)->text(), u"Progressivo file"_s);
        EXPECT_EQ(progr->isVisible(), !annoSerie);
        EXPECT_EQ(numero->isVisible(), !annoSerie);
        EXPECT_EQ(etichetta->isVisible(), !annoSerie);
        // In both schemes the office code starts as 999999.
        EXPECT_EQ(f.findChild<QLineEdit*>(u"Ed_CodUf1"_s)->text(), u"999999"_s);
    }
}

TEST_F(FormDocXmlTest, TheRunsAddedReasonGoesIntoEveryInvoiceButNotIntoTheWorkstationFile)
{
    {
        TFormDocXml f(contesto());
        f.show();
        auto* spunta = f.findChild<QCheckBox*>(u"CheckBox_CausaleAgg"_s);
        auto* testo = f.findChild<QLineEdit*>(u"Ed_CausaleAgg"_s);
        f.findChild<QTabWidget*>(u"PageControl1"_s)
            ->setCurrentWidget(f.findChild<QWidget*>(u"TabSheet_Parametri"_s));
        // The reason's text box shows only while its box is ticked.
        EXPECT_FALSE(testo->isVisible());
        spunta->setChecked(true);
        EXPECT_TRUE(testo->isVisible());
        testo->setText(u"Merce resa franco destino"_s);
        fixturedocxml::creaXml(f);
        if (HasFatalFailure())
            return;
        // The added reason reaches the XML as a Causale element.
        EXPECT_TRUE(testsupport::readBytes(f.fileXml())
                        .contains("<Causale>Merce resa franco destino</Causale>"));
        f.conclusione();
    }
    TFormDocXml g(contesto());
    // A second window of the same run starts with the box ticked and the same text.
    EXPECT_TRUE(g.findChild<QCheckBox*>(u"CheckBox_CausaleAgg"_s)->isChecked());
    EXPECT_EQ(g.findChild<QLineEdit*>(u"Ed_CausaleAgg"_s)->text(), u"Merce resa franco destino"_s);

    // A new run starts without it.
    platform::resetAllState();
    base::setPresenter(&m_rec);
    base::cartelle().CartellaDatiSys = m_dir.path() + u"/Sys/"_s;
    base::ImpostaDefaultUltima();
    base::LeggiUltima();
    TFormDocXml h(contesto());
    EXPECT_FALSE(h.findChild<QCheckBox*>(u"CheckBox_CausaleAgg"_s)->isChecked());
    EXPECT_TRUE(h.findChild<QLineEdit*>(u"Ed_CausaleAgg"_s)->text().isEmpty());
}

namespace {

// The visible captions under radice that are cut: narrower than their text, or reaching past
// the right edge of the scroll area's viewport that shows them.
QStringList captionsCut(const QWidget* radice)
{
    QStringList tagliati;
    // Every descendant is checked, and hidden ones are skipped, since a hidden caption cannot be
    // cut on screen.
    for (const QWidget* w : radice->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        QString testo;
        int serve = 0;
        if (const auto* l = qobject_cast<const QLabel*>(w)) {
            if (l->wordWrap() || l->text().isEmpty())
                continue;
            testo = l->text();
            // A label needs the width of its text without mnemonic ampersands, plus its frame and
            // margins: the gap between its full width and its contents width.
            serve = l->fontMetrics().horizontalAdvance(QString(testo).remove(u'&')) +
                    (l->width() - l->contentsRect().width());
        } else if (const auto* b = qobject_cast<const QPushButton*>(w)) {
            testo = b->text();
            serve = b->fontMetrics().horizontalAdvance(QString(testo).remove(u'&'));
        } else if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
            testo = b->text();
            // Check and radio buttons need their whole size hint, including the box or circle
            // beside the text.
            serve = b->sizeHint().width();
        } else {
            continue;
        }
        if (testo.isEmpty())
            continue;
        // The room on the right defaults to the widget's own width.
        int destra = w->width();
        // Walks up to the nearest scroll-area viewport below radice. The room is what lies between
        // the widget's left edge and the viewport's right edge; with an 800-pixel viewport and the
        // widget at x 700, that is 100.
        for (const QWidget* p = w->parentWidget(); p && p != radice; p = p->parentWidget()) {
            if (const auto* a = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
                a && a->viewport() == p) {
                destra = p->width() - w->mapTo(p, QPoint(0, 0)).x();
                break;
            }
        }
        // The smaller of own width and viewport room must hold the need. Each entry records text,
        // room and need, as in "Testo (90 < 120)".
        if (std::min(w->width(), destra) < serve)
            tagliati.append(testo + u" ("_s + QString::number(std::min(w->width(), destra)) +
                            u" < "_s + QString::number(serve) + u')');
    }
    return tagliati;
}

TEST_F(FormDocXmlTest, Issue84_TheElectronicInvoiceWindowsScaleWithTheWindowSize)
{
    struct Caso {
        const char* nome;
        std::function<std::unique_ptr<QWidget>()> crea;
    };
    // Each window comes from a factory, so the helper can build it afresh as often as it needs.
    const std::vector<Caso> casi = {
        {"creation", [this] { return std::make_unique<TFormDocXml>(contesto()); }},
        {"company data",
         [this] {
             return std::make_unique<TFormDittaFE>(m_dir.filePath(u"DatiDittaFE.dat"_s), true);
         }},
        {"detail",
         [] { return std::make_unique<TFormDettaglioFE>(FatturaFE(), u"Fattura 7"_s, nullptr); }},
        {"phases",
         [this] {
             ContestoFasiFE c;
             c.modo = 1;
             c.fileParametri = m_dir.filePath(u"arF23Xml.dat"_s);
             return std::make_unique<TFormFasiXml>(c);
         }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The shared helper runs its check over each window in turn, with the case name attached
        // to any failure.
        testsupport::attendeUnQuartoPiuGrande(c.crea);
    }
}

}  // namespace

// On a 1366 x 768 screen the window opens wide enough for every block of "Dati": no side
// scrolling, every caption whole, also with every block open.
TEST_F(FormDocXmlTest, OnA1366By768ScreenTheDataColumnNeedsNoSideScrolling)
{
    for (const bool aperti : {false, true}) {
        SCOPED_TRACE(aperti ? "every block open" : "blocks closed");
        ContestoCreazioneFE c = contesto();
        c.testata.TotaleRitAcc = 20;
        c.testata.TotaleContrb = 10;
        if (aperti) {
            DatiCreazioneFE d;
            // Pointers to members tick every block box in the stored data, so the window opens
            // with all of those blocks shown.
            for (bool DatiCreazioneFE::*m :
                 {&DatiCreazioneFE::CheckBox_212, &DatiCreazioneFE::CheckBox_213,
                  &DatiCreazioneFE::CheckBox_214, &DatiCreazioneFE::CheckBox_215,
                  &DatiCreazioneFE::CheckBox_216, &DatiCreazioneFE::CheckBox_217,
                  &DatiCreazioneFE::CheckBox_218, &DatiCreazioneFE::CheckBox_219,
                  &DatiCreazioneFE::CheckBox_21912, &DatiCreazioneFE::CheckBox_2191,
                  &DatiCreazioneFE::CheckBox_2110, &DatiCreazioneFE::CheckBox_2111,
                  &DatiCreazioneFE::CheckBox_24, &DatiCreazioneFE::CheckBox_25,
                  &DatiCreazioneFE::CheckBox_151, &DatiCreazioneFE::CheckBox_143_StabOrg,
                  &DatiCreazioneFE::CheckBox_144_RapprIt, &DatiCreazioneFE::CheckBox_BolVirt,
                  &DatiCreazioneFE::CheckBox_CodArt5})
                d.*m = true;
            d.RadioButton_Prv6 = true;
            // The ticked data are composed into sFattutaPa, which the window reads when it is
            // built.
            c.testata.sFattutaPa = ComponiDatiFatturaElettronica(d, 0);
        }
        TFormDocXml f(c);
        f.adattaAlloSchermo(QRect(0, 0, 1366, 768));
        f.show();
        QApplication::processEvents();
        if (aperti) {
            // The detail and parameter sections are opened after showing, and events are processed
            // again so the new sizes are laid out before measuring.
            f.findChild<QCheckBox*>(u"CheckBox_Dett"_s)->setChecked(true);
            f.findChild<QCheckBox*>(u"CheckBox_Parm"_s)->setChecked(true);
            QApplication::processEvents();
        }
        EXPECT_LE(f.frameGeometry().width(), 1366);
        EXPECT_LE(f.frameGeometry().height(), 768);
        auto* scorri = f.findChild<QScrollArea*>(u"ScrollBox_Dati"_s);
        ASSERT_NE(scorri, nullptr);
        // The failure message prints the viewport width and the minimum width the blocks ask for.
        EXPECT_FALSE(scorri->horizontalScrollBar()->isVisible())
            << "viewport " << scorri->viewport()->width() << ", blocks need "
            << scorri->widget()->minimumSizeHint().width();
        // Captions are measured across the whole window, not only inside the scroll area.
        const QStringList tagliati = captionsCut(&f);
        EXPECT_TRUE(tagliati.isEmpty()) << tagliati.join(u", "_s).toStdString();
    }
}

// The window opens on the transmission progressive of an editable document.
TEST_F(FormDocXmlTest, TheWindowOpensOnTheTransmissionProgressive)
{
    for (const bool modificabile : {true, false}) {
        SCOPED_TRACE(modificabile);
        ContestoCreazioneFE c = contesto();
        c.opzioni.modificabile = modificabile;
        TFormDocXml f(c);
        f.show();
        QApplication::processEvents();
        const QWidget* fuoco = f.focusWidget();
        // An editable document puts the focus on Ed_NumInvio1, and a protected one must not.
        EXPECT_EQ(fuoco && fuoco->objectName() == u"Ed_NumInvio1"_s, modificabile);
    }
}

// Issue 80: "Mantenere le attuali tabelle (Acquisti, Contratto, Convenzione) anche per i
// successivi documenti inseriti" did nothing: every window started from new data.
TEST_F(FormDocXmlTest, Issue80_KeepingTheTablesCarriesThemIntoTheNextDocumentsXml)
{
    struct Tabella {
        const char16_t* spunta;
        const char16_t* griglia;
        const char16_t* numero;
        const char* xml;
    };
    // Each table has its box, its grid, an order number for column 1 and the element the XML must
    // then hold.
    const Tabella tabelle[] = {
        {u"CheckBox_212", u"StringGrid_212", u"ORD-45", "<IdDocumento>ORD-45</IdDocumento>"},
        {u"CheckBox_213", u"StringGrid_213", u"CTR-1", "<IdDocumento>CTR-1</IdDocumento>"},
        {u"CheckBox_214", u"StringGrid_214", u"CONV-2", "<IdDocumento>CONV-2</IdDocumento>"},
    };
    // Builds the context of document n with matching number, description and XML name, so each
    // window is a separate document.
    const auto documento = [this](int n) {
        ContestoCreazioneFE c = contesto();
        c.numero = QString::number(n);
        c.descrizione = u"Fattura "_s + c.numero + u" di Cliente S.p.A."_s;
        c.documento.numero = c.numero;
        c.documento.nfXml = u"IT01234567890_0000"_s + c.numero;
        return c;
    };
    // The XML of the window's document, the tables' option set as given before closing.
    const auto creaEChiudi =
        [&](TFormDocXml& f, int n, bool mantieni) {
            f.findChild<QRadioButton*>(u"RadioButton_Prv6"_s)->setChecked(true);
            f.findChild<QLineEdit*>(u"Ed_CodUf1"_s)->setText(u"0000000"_s);
            f.findChild<QLineEdit*>(u"Ed_ProgrFile1"_s)->setText(u"0000"_s + QString::number(n));
            f.findChild<QPushButton*>(u"BitBtn1_CreaXml"_s)->click();
            EXPECT_TRUE(f.creato())
                << f.findChild<QPlainTextEdit*>(u"Memo_Err"_s)->toPlainText().toStdString();
            f.findChild<QCheckBox*>(u"CheckBox1_Parm"_s)->setChecked(mantieni);
            f.conclusione();
            return testsupport::readBytes(f.fileXml());
        };

    TFormDocXml primo(documento(7));
    // In this run the option starts ticked.
    EXPECT_TRUE(primo.findChild<QCheckBox*>(u"CheckBox1_Parm"_s)->isChecked());
    for (const Tabella& t : tabelle) {
        primo.findChild<QCheckBox*>(QString::fromUtf16(t.spunta))->setChecked(true);
        auto* g = primo.findChild<QTableWidget*>(QString::fromUtf16(t.griglia));
        g->item(0, 1)->setText(QString::fromUtf16(t.numero));
        // Column 2 takes the date, so each table row is complete enough to reach the XML.
        g->item(0, 2)->setText(u"03/01/2025"_s);
    }
    const QByteArray xml7 = creaEChiudi(primo, 7, true);

    // The next document has no data of its own: it takes the tables, ticked.
    TFormDocXml secondo(documento(8));
    for (const Tabella& t : tabelle) {
        SCOPED_TRACE(QString::fromUtf16(t.griglia).toStdString());
        EXPECT_TRUE(secondo.findChild<QCheckBox*>(QString::fromUtf16(t.spunta))->isChecked());
        const QTableWidgetItem* i =
            secondo.findChild<QTableWidget*>(QString::fromUtf16(t.griglia))->item(0, 1);
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->text(), QString::fromUtf16(t.numero));
    }
    // Document 8 creates its XML with the inherited tables, then switches the option off.
    const QByteArray xml8 = creaEChiudi(secondo, 8, false);

    // Switched off, the next document starts with empty tables.
    TFormDocXml terzo(documento(9));
    for (const Tabella& t : tabelle) {
        SCOPED_TRACE(QString::fromUtf16(t.griglia).toStdString());
        EXPECT_FALSE(terzo.findChild<QCheckBox*>(QString::fromUtf16(t.spunta))->isChecked());
        const QTableWidgetItem* i =
            terzo.findChild<QTableWidget*>(QString::fromUtf16(t.griglia))->item(0, 1);
        // An empty grid may have no item at all, so a null item counts as empty.
        EXPECT_TRUE(!i || i->text().isEmpty());
    }
    const QByteArray xml9 = creaEChiudi(terzo, 9, true);
    // Documents 7 and 8 carry all three IdDocumento elements, and document 9 carries none.
    for (const Tabella& t : tabelle) {
        EXPECT_TRUE(xml7.contains(t.xml)) << t.xml;
        EXPECT_TRUE(xml8.contains(t.xml)) << t.xml;
        EXPECT_FALSE(xml9.contains(t.xml)) << t.xml;
    }
}

// Issue 80: "Dati Pagamenti" showed "TP02   pagamento com" in "Condizioni" and the IBAN
// heading as "t.Bank Account N": every text of its two lists and every heading of the page's
// grids fit, on a 1366 x 768 screen and at the window's own size.
TEST_F(FormDocXmlTest, Issue80_ThePaymentListsAndHeadingsShowTheirWholeTexts)
{
    for (const bool piccolo : {true, false}) {
        SCOPED_TRACE(piccolo ? "1366 x 768" : "the window's own size");
        ContestoCreazioneFE c = contesto();
        DatiCreazioneFE d;
        d.CheckBox_24 = true;
        // Block 24 opens the payment block, whose lists and grid are measured below.
        c.testata.sFattutaPa = ComponiDatiFatturaElettronica(d, 0);
        TFormDocXml f(c);
        if (piccolo)
            f.adattaAlloSchermo(QRect(0, 0, 1366, 768));
        f.show();
        QApplication::processEvents();
        QStringList tagliati;
        for (const char16_t* nome : {u"Cb_CondPag6", u"Cb_TipoPag6"}) {
            auto* lista = f.findChild<QComboBox*>(QString::fromUtf16(nome));
            ASSERT_NE(lista, nullptr);
            ASSERT_TRUE(lista->isVisible());
            QStyleOptionComboBox o;
            o.initFrom(lista);
            // Each list's room is its edit field, and every item, not only the current one, must
            // fit in it.
            const QRect campo = lista->style()->subControlRect(QStyle::CC_ComboBox, &o,
                                                               QStyle::SC_ComboBoxEditField, lista);
            for (int i = 0; i < lista->count(); ++i)
                if (campo.width() < lista->fontMetrics().horizontalAdvance(lista->itemText(i)))
                    tagliati.append(lista->itemText(i));
        }
        // The payments' grid, and the other grids of the page with it.
        ASSERT_NE(f.findChild<QTableWidget*>(u"StringGrid_242"_s), nullptr);
        const auto griglie =
            f.findChild<QWidget*>(u"TabSheet_Dati"_s)->findChildren<QTableWidget*>();
        for (const QTableWidget* griglia : griglie) {
            const QHeaderView* testata = griglia->horizontalHeader();
            // A header section needs the width of its title plus the header margin on both sides.
            const int margine = 2 * griglia->style()->pixelMetric(QStyle::PM_HeaderMargin);
            for (int k = 0; k < griglia->columnCount(); ++k) {
                const QString titolo = griglia->horizontalHeaderItem(k)->text();
                if (testata->sectionSize(k) <
                    testata->fontMetrics().horizontalAdvance(titolo) + margine)
                    tagliati.append(griglia->objectName() + u": "_s + titolo);
            }
        }
        EXPECT_TRUE(tagliati.isEmpty()) << tagliati.join(u" | "_s).toStdString();
    }
}

// Issue 92: the bank columns were emptied only when the payments were imported: an IBAN typed
// or left on a row whose mode is not a transfer reached the XML; "riporta su tutte le righe"
// wrote the mode's whole item, which the schema refuses.
TEST_F(FormDocXmlTest, Issue92_ARowThatIsNoTransferTakesNoBankIntoTheXml)
{
    QString errore;
    const auto schema =
        SchemaFE::carica(testsupport::sourceRoot() + u"/data/Altri/SchemiFE/"_s, false, errore);
    ASSERT_TRUE(schema) << errore.toStdString();
    // Each case either types a mode code into column 1 or picks a list entry and copies it to all
    // rows; iban says whether the IBAN must remain.
    const struct {
        const char* nome;
        int modalita;        // the list's position, -1 to type the code into the row
        const char* codice;  // the code typed, or the one expected in the row
        bool iban;
    } casi[] = {{"typed MP12", -1, "MP12", false},
                {"typed mp05", -1, "mp05", true},
                {"riporta MP12", 11, "MP12", false},
                {"riporta MP01", 0, "MP01", false},
                {"riporta MP05", 4, "MP05", true}};
    int progressivo = 7;
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        TFormDocXml f(contesto());
        f.findChild<QCheckBox*>(u"CheckBox_24"_s)->setChecked(true);
        f.findChild<QRadioButton*>(u"RadioButton_Prv6"_s)->setChecked(true);
        f.findChild<QLineEdit*>(u"Ed_CodUf1"_s)->setText(u"0000000"_s);
        // Each case takes a new progressive, 00008 onward, so no case overwrites another's file.
        f.findChild<QLineEdit*>(u"Ed_ProgrFile1"_s)
            ->setText(QString::number(++progressivo).rightJustified(5, u'0'));
        auto* pagamenti = f.findChild<QTableWidget*>(u"StringGrid_242"_s);
        // The fixture's first row starts with this IBAN in column 7, so a case that must lose it
        // shows it was removed.
        ASSERT_EQ(pagamenti->item(0, 7)->text(), u"IT60X0542811101000000123456"_s);
        const QString codice = QString::fromLatin1(caso.codice);
        if (caso.modalita < 0) {
            // A typed code is kept as typed, lower case included, and must reach the XML in upper
            // case.
            pagamenti->item(0, 1)->setText(codice);
        } else {
            const int righe = pagamenti->rowCount();
            f.findChild<QComboBox*>(u"Cb_CondPag6"_s)->setCurrentIndex(caso.modalita);
            f.findChild<QPushButton*>(u"Button_RipPag"_s)->click();
            // Copying to all rows adds none and writes the bare code, MP12 from entry 11. Among
            // these cases only MP05 keeps the IBAN.
            EXPECT_EQ(pagamenti->rowCount(), righe);
            EXPECT_EQ(pagamenti->item(0, 1)->text(), codice);
            EXPECT_EQ(pagamenti->item(0, 7)->text().isEmpty(), !caso.iban);
        }
        f.findChild<QPushButton*>(u"BitBtn1_CreaXml"_s)->click();
        ASSERT_TRUE(f.creato())
            << f.findChild<QPlainTextEdit*>(u"Memo_Err"_s)->toPlainText().toStdString();
        const QByteArray xml = testsupport::readBytes(f.fileXml());
        // The file must pass the schema with no messages at all.
        EXPECT_EQ(schema->valida(xml), QStringList());
        EXPECT_TRUE(xml.contains("<ModalitaPagamento>" + codice.toUpper().toLatin1() +
                                 "</ModalitaPagamento>"))
            << xml.toStdString();
        EXPECT_EQ(xml.contains("<IBAN>IT60X0542811101000000123456</IBAN>"), caso.iban)
            << xml.toStdString();
    }
}

// Issue 92: the document-kind box kept the window's colour whatever the kind.
TEST_F(FormDocXmlTest, Issue92_TheDocumentKindBoxTakesTheColourOfItsKind)
{
    ContestoCreazioneFE c = contesto();
    // A credit note opens the kind list at position 3.
    c.testata.NotaCreditoOk = true;
    TFormDocXml f(c);
    f.show();
    auto* tipo = f.findChild<QComboBox*>(u"Cb_TipDoc4"_s);
    ASSERT_EQ(tipo->currentIndex(), 3);
    // The style shades the box from the colour it paints with: the palette's button colour.
    const auto colore = [tipo] { return tipo->palette().color(QPalette::Button); };
    const auto pixel = [tipo] {
        const QImage i = tipo->grab().toImage();
        // Samples a pixel in the middle, four pixels above the bottom edge.
        return i.pixelColor(i.width() / 2, i.height() - 4);
    };
    // Windows values (0x00BBGGRR): 16567778, 16777215, 15780518, 15793151.
    EXPECT_EQ(colore(), QColor(0xE2, 0xCD, 0xFC));
    const QColor notaVista = pixel();
    tipo->setCurrentIndex(0);
    // Position 0 takes the colour used when no kind colour applies; positions 1, 5 and 12 must
    // match it.
    const QColor senza = colore();
    EXPECT_NE(senza, QColor(0xE2, 0xCD, 0xFC));
    // What is drawn is pink, not the plain box.
    EXPECT_GT(notaVista.blue() - notaVista.green(), pixel().blue() - pixel().green() + 20)
        << notaVista.name().toStdString();
    const QColor azzurro(0xA6, 0xCA, 0xF0);
    const QColor crema(0xFF, 0xFB, 0xF0);
    const struct {
        int posizione;
        QColor colore;
    } casi[] = {{4, Qt::white}, {6, azzurro},  {11, azzurro}, {14, crema}, {15, crema},
                {16, azzurro},  {17, azzurro}, {1, senza},    {5, senza},  {12, senza}};
    for (const auto& caso : casi) {
        tipo->setCurrentIndex(caso.posizione);
        EXPECT_EQ(colore(), caso.colore) << caso.posizione;
    }
}

// Issue 92: Esc with the focus in the payment grid or in "Progressivo invio" left the window
// open; in a cell being edited the first Esc only gives the edit up.
TEST_F(FormDocXmlTest, Issue92_EscClosesTheWindowFromThePaymentGridAndTheSendingNumber)
{
    struct Caso {
        const char* campo;
        bool modificaAperta;
    };
    // Esc is tried from the send number, from the grid, and from a grid cell being edited.
    for (const Caso k : {Caso{"Ed_NumInvio1", false}, Caso{"StringGrid_242", false},
                         Caso{"StringGrid_242", true}}) {
        SCOPED_TRACE(std::string(k.campo) + (k.modificaAperta ? " editing" : ""));
        TFormDocXml f(contesto());
        f.findChild<QCheckBox*>(u"CheckBox_24"_s)->setChecked(true);
        f.show();
        QApplication::setActiveWindow(&f);
        auto* campo = f.findChild<QWidget*>(QString::fromLatin1(k.campo));
        ASSERT_NE(campo, nullptr);
        campo->setFocus();
        QWidget* riceve = campo;
        if (k.modificaAperta) {
            auto* griglia = qobject_cast<QTableWidget*>(campo);
            // The editor opens on row 1, column 2, so the grid needs at least two rows.
            ASSERT_GT(griglia->rowCount(), 1);
            griglia->setCurrentCell(1, 2);
            griglia->edit(griglia->model()->index(1, 2));
            // Once the editor opens it, not the grid, holds the focus, and it receives the first
            // Esc.
            riceve = QApplication::focusWidget();
            ASSERT_NE(riceve, griglia) << "an editor is open";
            QTest::keyClick(riceve, Qt::Key_Escape);
            EXPECT_TRUE(f.isVisible()) << "the first Esc only gives the edit up";
            // After the edit closes, the second Esc goes to whatever holds the focus and must
            // close the window.
            riceve = QApplication::focusWidget();
        }
        ASSERT_NE(riceve, nullptr);
        QTest::keyClick(riceve, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.result(), QDialog::Rejected);
    }
}

// Issue 92: the grids of the data page were drawn by Qt's own look, not the program's grid look.
TEST_F(FormDocXmlTest, Issue92_TheDataGridsTakeTheProgramsGridLook)
{
    TFormDocXml f(contesto());
    const QList<QTableWidget*> griglie = f.findChildren<QTableWidget*>();
    int viste = 0;
    for (QTableWidget* g : griglie) {
        // Only the grids named StringGrid are checked.
        if (!g->objectName().startsWith(u"StringGrid"_s))
            continue;
        SCOPED_TRACE(g->objectName().toStdString());
        ++viste;
        // Issue 98: the page draws no cells of its own.
        EXPECT_EQ(qobject_cast<report::ui::DelegatoGriglia*>(g->itemDelegate()), nullptr);
        // Each header must carry a style sheet with QHeaderView::section rules.
        EXPECT_TRUE(g->horizontalHeader()->styleSheet().contains(u"QHeaderView::section"_s));
    }
    // At least ten grids must be found, so renaming them cannot make the test pass by checking
    // none.
    EXPECT_GE(viste, 10);
}

// Issue 92: a refresh of the window while it shows said nothing of an XML file it could not
// read; only the one right after the creation did.
TEST_F(FormDocXmlTest, Issue92_AnUnreadableXmlFileIsReportedOnceTheWindowShows)
{
    const ContestoCreazioneFE c = contesto();
    const QString anno = mail::CartellaAnnoFE(c.cartellaXml, c.documento.anno);
    ASSERT_TRUE(QDir().mkpath(anno));
    const QString file = anno + u"/IT01234567890_00007.xml"_s;
    // Bytes that are not XML are placed where the window looks for document 7's file.
    testsupport::writeBytes(file, "questo non è un file xml <");
    TFormDocXml f(c);
    EXPECT_TRUE(m_rec.texts().isEmpty()) << "the opening reads it before the window shows";
    f.show();
    // A change of the link for the check refreshes the file's part of the window.
    auto* link = f.findChild<QRadioButton*>(u"RadioGroup_Link_3"_s);
    ASSERT_NE(link, nullptr);
    // Clicking another link refreshes the file's part of the window, which must report the
    // unreadable file exactly once.
    link->click();
    ASSERT_EQ(m_rec.texts().size(), 1) << m_rec.texts().join(u'\n').toStdString();
    EXPECT_TRUE(m_rec.texts().front().contains(u"Nella lettura del file Xml "_s + file))
        << m_rec.texts().front().toStdString();
}

// A file that is there but does not open is told of as one that does not read.
TEST_F(FormDocXmlTest, Issue109_AnXmlFileThatDoesNotOpenIsReportedOnceTheWindowShows)
{
    const ContestoCreazioneFE c = contesto();
    const QString anno = mail::CartellaAnnoFE(c.cartellaXml, c.documento.anno);
    // A folder in the file's place: there, and no file to open, also for root.
    const QString file = anno + u"/IT01234567890_00007.xml"_s;
    ASSERT_TRUE(QDir().mkpath(file));
    TFormDocXml f(c);
    EXPECT_TRUE(m_rec.texts().isEmpty());
    f.show();
    // The same refresh as in the unreadable case; the folder must be reported with the same
    // message.
    f.findChild<QRadioButton*>(u"RadioGroup_Link_3"_s)->click();
    ASSERT_EQ(m_rec.texts().size(), 1) << m_rec.texts().join(u'\n').toStdString();
    EXPECT_TRUE(m_rec.texts().front().contains(u"Nella lettura del file Xml "_s + file))
        << m_rec.texts().front().toStdString();
}

// A file deleted or moved while the window is open is no file at the next refresh: the file's
// fields hide and empty, with no reading error.
TEST_F(FormDocXmlTest, Issue109_AnXmlFileGoneAtARefreshHidesTheFileFieldsWithoutAnError)
{
    for (const bool via : {false, true}) {
        SCOPED_TRACE(via ? "moved away" : "still there");
        TFormDocXml f(contesto());
        f.show();
        fixturedocxml::creaXml(f);
        if (HasFatalFailure())
            return;
        const QString file = f.fileXml();
        const QString nome = QFileInfo(file).fileName();
        if (via) {
            // The file is renamed away rather than deleted, and put back before conclusione, so
            // each case finds it again.
            ASSERT_TRUE(QFile::rename(file, file + u".spostato"_s));
        }
        m_rec.clear();
        // Another link for the check, one that keeps "Controlla", refreshes the file's part.
        for (const QString& link : {u"RadioGroup_Link_0"_s, u"RadioGroup_Link_1"_s}) {
            if (auto* r = f.findChild<QRadioButton*>(link); !r->isChecked()) {
                r->click();
                break;
            }
        }
        EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'\n').toStdString();
        auto* percorso = f.findChild<QLineEdit*>(u"Edit_FileXml"_s);
        EXPECT_EQ(percorso->isVisible(), !via);
        EXPECT_EQ(percorso->text(), via ? QString() : file);
        EXPECT_EQ(f.findChild<QLabel*>(u"Label19"_s)->text().endsWith(nome), !via);
        for (const char* pulsante : {"Button_ApriCart", "Button_StXml", "Button_copy2"})
            EXPECT_EQ(f.findChild<QPushButton*>(QString::fromLatin1(pulsante))->isVisible(), !via)
                << pulsante;
        if (via) {
            // "Controlla" is only required to be hidden when the file is gone.
            EXPECT_FALSE(f.findChild<QPushButton*>(u"Button_contr1"_s)->isVisible());
        }
        EXPECT_EQ(f.findChild<QAction*>(u"Action_Anteprima"_s)->isVisible(), !via);
        EXPECT_EQ(f.findChild<QAction*>(u"Action_Copia"_s)->isVisible(), !via);
        if (via) {
            ASSERT_TRUE(QFile::rename(file + u".spostato"_s, file));
        }
        f.conclusione();
    }
}

// The delivery-note block's caption counts the references the rows gave.
TEST_F(FormDocXmlTest, Issue92_TheDeliveryNoteBlockCaptionCountsItsRows)
{
    struct Caso {
        docstore::RigheDoc righe;
        QString didascalia;
        QByteArray nelXml;
    };
    std::vector<Caso> casi;
    // The fixture's rows give one note reference, number 15.
    casi.push_back({contesto().righe, u"Dati DdT (1 riga)"_s, "<NumeroDDT>15</NumeroDDT>"});
    docstore::RigheDoc due = contesto().righe;
    // A description row naming note 16 with IVA3 at 0, followed by a product row, adds a second
    // reference, and the XML must then carry 16.
    due.push_back(riga(QString(), u"DDT N. 16 DEL 12/01/2025"_s, 0, 0));
    due.back().REC.IVA3 = 0;
    due.push_back(riga(u"A3"_s, u"Dadi"_s, 2, 1));
    casi.push_back({due, u"Dati DdT (2 righe)"_s, "<NumeroDDT>16</NumeroDDT>"});
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.didascalia.toStdString());
        ContestoCreazioneFE c = contesto();
        c.righe = caso.righe;
        TFormDocXml f(c);
        EXPECT_EQ(f.findChild<QCheckBox*>(u"CheckBox_218"_s)->text(), caso.didascalia);
        fixturedocxml::creaXml(f);
        if (HasFatalFailure())
            return;
        EXPECT_TRUE(testsupport::readBytes(f.fileXml()).contains(caso.nelXml));
        f.conclusione();
    }
}

// Creating the XML again over a record there that could not be read whole writes the file and
// says the record was left as it was; it never puts phase 1 alone over the history.
TEST_F(FormDocXmlTest, Issue106_CreatingTheXmlAgainLeavesARecordNotReadWholeAsItWas)
{
    const ContestoCreazioneFE c = contesto();
    const QString anno = mail::CartellaAnnoFE(c.cartellaXml, c.documento.anno);
    ASSERT_TRUE(QDir().mkpath(anno));
    // The record is the document's archive file in the year folder.
    const QString record = QDir(anno).filePath(mail::NomeFileArchivioFE(c.documento));
    // Each damaged record from recordDanneggiati is written in turn over the same path.
    for (const fatturatest::RecordDanneggiato& caso : fatturatest::recordDanneggiati()) {
        SCOPED_TRACE(caso.caso);
        caso.scrivi(record);
        const QByteArray prima = testsupport::readBytes(record);
        m_rec.clear();
        // The same error again within moments is not shown twice.
        base::statoMessaggi().UltimoErrore.clear();
        TFormDocXml f(c);
        f.show();
        f.findChild<QRadioButton*>(u"RadioButton_Prv6"_s)->setChecked(true);
        f.findChild<QLineEdit*>(u"Ed_CodUf1"_s)->setText(u"0000000"_s);
        f.findChild<QLineEdit*>(u"Ed_ProgrFile1"_s)->setText(u"00007"_s);
        f.findChild<QPushButton*>(u"BitBtn1_CreaXml"_s)->click();
        // creato stays false even though the XML is written, because the record could not be
        // updated.
        EXPECT_FALSE(f.creato());
        // The damaged record keeps its exact bytes.
        EXPECT_EQ(testsupport::readBytes(record), prima);
        const QString testi = m_rec.texts().join(u'\n');
        EXPECT_TRUE(testi.contains(u"Archivio del documento non aggiornato: "_s + record))
            << testi.toStdString();
        EXPECT_FALSE(testi.contains(u"Creato il file"_s)) << testi.toStdString();
        const QString errori = f.findChild<QPlainTextEdit*>(u"Memo_Err"_s)->toPlainText();
        // The errors page names the record whose save failed, even though no schema error
        // occurred.
        EXPECT_TRUE(errori.contains(u"Errore nel salvataggio di "_s + record))
            << errori.toStdString();
        // The file itself is written.
        EXPECT_TRUE(QFileInfo::exists(QDir(anno).filePath(u"IT01234567890_00007.xml"_s)));
    }
}
