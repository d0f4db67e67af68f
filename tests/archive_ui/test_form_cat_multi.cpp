/*
 * Tests the multi-card catalogue window TFormCatMulti and ApriCatalogo on an articles archive that
 * the CatalogoTest fixture fills with aggiungiArticoli. apri builds and shows a window directly,
 * while quandoAperta runs checks on the modal window that ApriCatalogo shows. clic clicks the page
 * picture at a point, and controllo fetches a named child and reports a missing one. stampaPdf
 * swaps the print dialog hook for one that sends output to an A4 PDF, then counts its pages with
 * the pdfinfo tool. The tests cover paging at twelve cards a page, choosing a card, parameters
 * read at opening and written at closing, named configurations, photos, printing, and how failures
 * are reported.
 */
#include "archive/parametri_catalogo.h"
#include "archive/ui/form_cat_multi.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "catalogo_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;
using namespace archive;
using archive::ui::TFormCatMulti;

namespace {

class FormCatMulti : public catalogotest::CatalogoTest {
protected:
    // stampa goes straight to the constructor. The window is shown so that visibility and geometry
    // checks hold.
    std::unique_ptr<TFormCatMulti> apri(bool stampa = true)
    {
        auto f = std::make_unique<TFormCatMulti>(*m_arc, stampa);
        f->show();
        return f;
    }

    /// Runs azione on the catalogue once ApriCatalogo shows it.
    static void quandoAperta(std::function<void(TFormCatMulti*)> azione)
    {
        // The zero-delay timer runs inside ApriCatalogo's modal loop. If no catalogue window is
        // modal, azione is skipped.
        QTimer::singleShot(0, [azione] {
            auto* f = qobject_cast<TFormCatMulti*>(QApplication::activeModalWidget());
            ASSERT_NE(f, nullptr);
            azione(f);
        });
    }

    static void clic(TFormCatMulti* f, QPoint punto)
    {
        // The point is in the page picture's own coordinates, the same ones posizioneScheda
        // returns.
        QTest::mouseClick(f->findChild<QLabel*>(u"Image1"_s), Qt::LeftButton, {}, punto);
    }

    template <class T>
    static T* controllo(const TFormCatMulti* f, const QString& nome)
    {
        // A missing control fails the test with its name, and the helper returns null.
        T* c = f->findChild<T*>(nome);
        EXPECT_NE(c, nullptr) << nome.toStdString();
        return c;
    }

    /// Prints the catalogue to a PDF through "Stampa"; its page count, -1 when unreadable.
    int stampaPdf(TFormCatMulti* f, QPageLayout::Orientation orientamento)
    {
        const QString pdf = m_dir.path() + u"/catalogo.pdf"_s;
        // An earlier PDF is removed first, so an old file cannot be counted for a print that
        // failed.
        QFile::remove(pdf);
        // The hook takes orientamento by reference and returns true to let the print go ahead.
        f->dialogoStampa = [&](QPrinter& stampante) {
            stampante.setOutputFormat(QPrinter::PdfFormat);
            stampante.setOutputFileName(pdf);
            stampante.setPageSize(QPageSize(QPageSize::A4));
            stampante.setPageOrientation(orientamento);
            return true;
        };
        controllo<QPushButton>(f, u"BitBtn2"_s)->click();
        QProcess info;
        info.start(u"pdfinfo"_s, {pdf});
        // Gives -1 when pdfinfo cannot run or exits with an error.
        if (!info.waitForFinished() || info.exitCode() != 0)
            return -1;
        for (const QString& riga : QString::fromUtf8(info.readAllStandardOutput()).split(u'\n'))
            if (riga.startsWith(u"Pages:"_s))
                return riga.mid(6).trimmed().toInt();
        return -1;
    }
};

TEST_F(FormCatMulti, TwelveCardsFillOnePageAndAThirteenthOpensASecond)
{
    const struct Caso {
        int schede;
        bool pulsanti;
    } casi[] = {{12, false}, {13, true}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.schede);
        archive::LiberaElementi(*m_arc);
        m_codice = 0;
        aggiungiArticoli(c.schede);
        // An unselected article is never counted, so the totals stay at 12 and 13.
        aggiungi({u"NOSEL"_s}, false);  // not selected: never a card
        auto f = apri();
        auto* precedente = controllo<QPushButton>(f.get(), u"SpeedButton1"_s);
        auto* successiva = controllo<QPushButton>(f.get(), u"SpeedButton2"_s);
        auto* contatore = controllo<QLabel>(f.get(), u"Label1"_s);
        EXPECT_EQ(f->totale(), c.schede);
        EXPECT_EQ(f->layoutPagina().colonne, 4);
        EXPECT_EQ(f->layoutPagina().righe, 3);
        EXPECT_EQ(f->schedeCliccabili(), 12);
        // The counter shows the number of the last card on the page over the total.
        EXPECT_EQ(contatore->text(), u"12/"_s + QString::number(c.schede));
        EXPECT_EQ(precedente->isVisible(), c.pulsanti);
        EXPECT_EQ(successiva->isVisible(), c.pulsanti);
        if (!c.pulsanti)
            continue;
        EXPECT_FALSE(precedente->isEnabled());
        EXPECT_TRUE(successiva->isEnabled());
        successiva->click();
        // The second page starts at index 12 and holds the one remaining card.
        EXPECT_EQ(f->primaScheda(), 12);
        EXPECT_EQ(f->schedeCliccabili(), 1);
        EXPECT_EQ(contatore->text(), u"13/13"_s);
        EXPECT_TRUE(precedente->isEnabled());
        EXPECT_FALSE(successiva->isEnabled());
        precedente->click();
        EXPECT_EQ(f->primaScheda(), 0);
        EXPECT_EQ(f->schedeCliccabili(), 12);
    }
}

TEST_F(FormCatMulti, TabWalksTheBottomPanelFromLeftToRight)
{
    aggiungiArticoli(13);
    auto f = apri();
    QWidget* personalizza = controllo<QPushButton>(f.get(), u"JvXPButton1"_s);
    personalizza->setFocus();
    QStringList ordine;
    int x = personalizza->x();
    // The previous-page button is disabled on page one, so Tab skips it.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(f->focusWidget(), Qt::Key_Tab);
        QWidget* dopo = f->focusWidget();
        ASSERT_NE(dopo, nullptr);
        ordine << dopo->objectName();
        EXPECT_GT(dopo->x(), x) << dopo->objectName().toStdString();
        x = dopo->x();
    }
    // The previous-page button is off on the first page.
    EXPECT_EQ(ordine, (QStringList{u"BitBtn2"_s, u"SpeedButton2"_s, u"BitBtn1"_s}));
}

TEST_F(FormCatMulti, NoRowLimitShowsEveryCardOnOnePage)
{
    aggiungiArticoli(13);
    auto f = apri();
    // The box carries no hint: what 0 means is the user's to know.
    EXPECT_TRUE(controllo<QSpinBox>(f.get(), u"SpinEditRigVis"_s)->toolTip().isEmpty());
    // Zero rows means no limit. 13 cards in 4 columns need 4 rows (13/4 rounded up), and every
    // card is clickable.
    controllo<QSpinBox>(f.get(), u"SpinEditRigVis"_s)->setValue(0);
    // JvXPButton3 applies the edited settings and redraws.
    controllo<QPushButton>(f.get(), u"JvXPButton3"_s)->click();
    EXPECT_EQ(f->schedeCliccabili(), 13);
    EXPECT_EQ(f->layoutPagina().righe, 4);
    EXPECT_FALSE(controllo<QPushButton>(f.get(), u"SpeedButton2"_s)->isVisible());
    EXPECT_EQ(controllo<QLabel>(f.get(), u"Label1"_s)->text(), u"13/13"_s);
}

TEST_F(FormCatMulti, ClickOnAPhotoPicksThatCardAndClosesClickOnItsTextDoesNot)
{
    aggiungiArticoli(5);
    aggiungi({u"NOSEL"_s}, false);
    // The third element in the list is the one the photo click below should pick.
    ELEM* terzo = m_arc->PE->Psucc->Psucc;
    // The first element is marked beforehand so the test can see the mark cleared.
    m_arc->PE->ValidoGrd = true;
    quandoAperta([](TFormCatMulti* f) {
        const auto& l = f->layoutPagina();
        // The text lines under the second photo.
        clic(f, f->posizioneScheda(2) + QPoint(l.larghezza / 2, l.altezzaFoto + l.altezzaRiga));
        EXPECT_TRUE(f->isVisible());
        EXPECT_FALSE(f->risultato());
        clic(f, f->posizioneScheda(3) + QPoint(l.larghezza / 2, l.altezzaFoto / 2));
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_TRUE(archive::ui::ApriCatalogo(m_arc, false));
    EXPECT_EQ(m_arc->PElemtr, terzo);
    for (ELEM* e = m_arc->PE; e; e = e->Psucc) {
        SCOPED_TRACE(e->CodiceInt);
        // After the pick only the chosen element keeps both the selection mark and the grid mark.
        EXPECT_EQ(e->ValidoSel, e == terzo);
        EXPECT_EQ(e->ValidoGrd, e == terzo);
    }
}

TEST_F(FormCatMulti, AfterMovingToAShorterLastPageAnEmptyPlaceSelectsNothing)
{
    aggiungiArticoli(17);
    auto f = apri();
    // The place of the eighth card is taken while page one holds twelve cards.
    const QPoint ottava = f->posizioneScheda(8) + QPoint(5, 5);
    controllo<QPushButton>(f.get(), u"SpeedButton2"_s)->click();
    // 17 cards leave 5 on page two (17 - 12), so the eighth place is now empty.
    EXPECT_EQ(f->schedeCliccabili(), 5);
    EXPECT_EQ(controllo<QLabel>(f.get(), u"Label1"_s)->text(), u"17/17"_s);
    clic(f.get(), ottava);
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->risultato());
    clic(f.get(), f->posizioneScheda(5) + QPoint(5, 5));
    EXPECT_TRUE(f->risultato());
    // The fifth card on page two is the 17th article overall.
    EXPECT_EQ(archive::TestoCampoNumElemTrim(m_arc, m_arc->PElemtr, 1), u"A017"_s);
}

TEST_F(FormCatMulti, WithoutACurrentElementNothingOpens)
{
    EXPECT_FALSE(archive::ui::ApriCatalogo(nullptr, true));
    // With no current element, nothing opens and no parameters file is written.
    EXPECT_FALSE(archive::ui::ApriCatalogo(m_arc, true));
    EXPECT_FALSE(QFileInfo::exists(archive::ui::NomeFileParametriCatalogo(*m_arc)));
}

TEST_F(FormCatMulti, CardsAreCountedUpToTwelveHundred)
{
    aggiungiArticoli(1201);
    auto f = apri();
    // 1201 articles are counted only up to 1200; the counter formats the total with
    // InteroInTestoOVuoto.
    EXPECT_EQ(f->totale(), 1200);
    EXPECT_EQ(controllo<QLabel>(f.get(), u"Label1"_s)->text(),
              u"12/"_s + base::InteroInTestoOVuoto(1200));
}

TEST_F(FormCatMulti, Issue34_NoColumnsInTheParametersFileShowsOneColumn)
{
    aggiungiArticoli(2);
    const QString file = archive::ui::NomeFileParametriCatalogo(*m_arc);
    ParametriCatalogo p;
    // Zero columns in the file are shown as one, with no message, and one is written back at
    // closing for both view and print.
    p.ColonneVista = 0;
    p.ColonneStampa = 0;
    writeBytes(file, BytesParametriCatalogo(p));
    quandoAperta([](TFormCatMulti* f) {
        EXPECT_EQ(f->layoutPagina().colonne, 1);
        EXPECT_EQ(f->schedeCliccabili(), 2);
        EXPECT_EQ(controllo<QSpinBox>(f, u"SpinEditColSt"_s)->value(), 1);
        f->close();
    });
    EXPECT_FALSE(archive::ui::ApriCatalogo(m_arc, true));
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
    p.ColonneVista = 1;
    p.ColonneStampa = 1;
    EXPECT_EQ(readBytes(file), BytesParametriCatalogo(p));
}

TEST_F(FormCatMulti, ParametersAreReadAtOpeningAndWrittenAtClosing)
{
    aggiungiArticoli(3);
    const QString file = archive::ui::NomeFileParametriCatalogo(*m_arc);
    // The parameters file is named after the archive with the "-CatMult.dat" suffix.
    EXPECT_TRUE(file.endsWith(u"/ARTICOLI-CatMult.dat"_s)) << file.toStdString();
    ParametriCatalogo p;
    p.ColonneVista = 2;
    p.CarattereVista = 10;
    p.RigheVista = 0;
    p.CampiVista = {true, false, true, false, true, false, false, true};
    p.ColonneStampa = 3;
    p.CarattereStampa = 12;
    p.CampiStampa = {false, true, false, true, false, true, true, false};
    writeBytes(file, BytesParametriCatalogo(p));
    quandoAperta([](TFormCatMulti* f) {
        EXPECT_EQ(f->layoutPagina().colonne, 2);
        // Zero rows with 3 cards in 2 columns gives 2 rows (3/2 rounded up).
        EXPECT_EQ(f->layoutPagina().righe, 2);
        EXPECT_EQ(controllo<QSpinBox>(f, u"SpinEditCarVis"_s)->value(), 10);
        // The boxes are numbered from 1, so CampiVista[7] ticks CheckBoxVis8 and CampiStampa[6]
        // ticks CheckBoxSt7.
        EXPECT_TRUE(controllo<QCheckBox>(f, u"CheckBoxVis8"_s)->isChecked());
        EXPECT_TRUE(controllo<QCheckBox>(f, u"CheckBoxSt7"_s)->isChecked());
        controllo<QPushButton>(f, u"JvXPButton1"_s)->click();
        EXPECT_EQ(controllo<QStackedWidget>(f, u"PageControl1"_s)->currentWidget()->objectName(),
                  u"TabSheetPar"_s);
        controllo<QSpinBox>(f, u"SpinEditColSt"_s)->setValue(4);
        controllo<QCheckBox>(f, u"CheckBoxVis2"_s)->setChecked(true);
        // The second-photo choice changes the view but is not part of the written file, as the
        // expected bytes show.
        controllo<QCheckBox>(f, u"CheckBoxFoto2Vis"_s)->setChecked(true);
        controllo<QPushButton>(f, u"JvXPButton3"_s)->click();
        controllo<QPushButton>(f, u"BitBtn1"_s)->click();
    });
    EXPECT_FALSE(archive::ui::ApriCatalogo(m_arc, false));
    p.ColonneStampa = 4;
    // CheckBoxVis2 maps to CampiVista[1]. Only this change and the print columns differ from the
    // file that was read.
    p.CampiVista[1] = true;
    EXPECT_EQ(readBytes(file), BytesParametriCatalogo(p));
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
}

TEST_F(FormCatMulti, BoxesTakeTheFieldNamesAndABadNumberIsReported)
{
    aggiungiArticoli(1);
    const QString file = m_dir.path() + u"/parametri.dat"_s;
    // The second line is not a number. Reading reports it and carries on with the lines after it.
    writeBytes(file, "3\r\nx8\r\n2\r\n1\r\n");
    auto f = apri();
    EXPECT_EQ(controllo<QCheckBox>(f.get(), u"CheckBoxVis1"_s)->text(), u"Codice"_s);
    EXPECT_EQ(controllo<QCheckBox>(f.get(), u"CheckBoxVis4"_s)->text(), u"Listino 1"_s);
    EXPECT_EQ(controllo<QCheckBox>(f.get(), u"CheckBoxVis8"_s)->text(), u"Listino 5"_s);
    EXPECT_EQ(controllo<QCheckBox>(f.get(), u"CheckBoxSt5"_s)->text(), u"Listino 2"_s);
    EXPECT_EQ(controllo<QCheckBox>(f.get(), u"CheckBoxSt6"_s)->text(), u"Prezzo 3"_s);
    // The file is read explicitly here, after the window has already opened with its own
    // parameters.
    f->LeggiParametriCatalogo(file);
    ASSERT_FALSE(m_rec.texts().isEmpty());
    EXPECT_TRUE(m_rec.texts().last().contains(u"Dati numerici errati"_s));
    EXPECT_TRUE(m_rec.texts().last().contains(u"FormCatMulti"_s));
    EXPECT_EQ(f->parametri().ColonneVista, 3);
    EXPECT_EQ(f->parametri().RigheVista, 2);
    EXPECT_TRUE(f->parametri().CampiVista[0]);
    EXPECT_FALSE(f->parametri().CampiVista[1]);  // a file cut short reads as clear
}

TEST_F(FormCatMulti, OtherArchivesHideTheThreeLastPrices)
{
    aggiungiArticoli(1);
    // An archive that is not an articles archive shows other field names, hides three price boxes,
    // and together with apri(false) hides the print button.
    m_arc->DAT.TipoArchArticoliOk = false;
    auto f = apri(false);
    EXPECT_FALSE(controllo<QPushButton>(f.get(), u"BitBtn2"_s)->isVisible());
    EXPECT_EQ(controllo<QCheckBox>(f.get(), u"CheckBoxVis1"_s)->text(), u"Unita"_s);
    for (const QString& nome : {u"CheckBoxVis6"_s, u"CheckBoxVis8"_s, u"CheckBoxSt7"_s}) {
        SCOPED_TRACE(nome.toStdString());
        EXPECT_TRUE(controllo<QCheckBox>(f.get(), nome)->isHidden());
    }
}

TEST_F(FormCatMulti, PhotosAreDrawnInTheirCardsAndMissingOnesShowTheCode)
{
    aggiungiArticoli(2);
    // A wide red photo for the first card. The call with true sets a blue second photo for the
    // same card.
    scriviFoto(m_arc->PE, {400, 100}, Qt::red);
    scriviFoto(m_arc->PE, {400, 100}, Qt::blue, true);
    const auto colore = [](const QImage& pagina, QPoint p) { return QColor(pagina.pixel(p)); };
    auto f = apri();
    const auto& l = f->layoutPagina();
    const QPoint centro = f->posizioneScheda(1) + QPoint(l.larghezza / 2, l.altezzaFoto / 2);
    QImage pagina = controllo<QLabel>(f.get(), u"Image1"_s)->pixmap().toImage();
    // The card's centre is red while the first photo is in use.
    EXPECT_GT(colore(pagina, centro).red(), 200);
    EXPECT_LT(colore(pagina, centro).blue(), 60);
    // The photo keeps its proportions: white above it.
    EXPECT_EQ(pagina.pixel(f->posizioneScheda(1) + QPoint(l.larghezza / 2, 5)),
              qRgb(255, 255, 255));
    // Without a photo the card's code is written in the photo area.
    const QRect area(f->posizioneScheda(2), QSize(l.larghezza, l.altezzaFoto));
    bool scritto = false;
    // Any pixel with lightness under 100 in the second card's photo area counts as its written
    // code.
    for (int y = area.top(); y <= area.bottom() && !scritto; ++y)
        for (int x = area.left(); x <= area.right() && !scritto; ++x)
            scritto = colore(pagina, {x, y}).lightness() < 100;
    EXPECT_TRUE(scritto);

    // Ticking the second-photo box and applying draws the blue photo in place of the red one.
    controllo<QCheckBox>(f.get(), u"CheckBoxFoto2Vis"_s)->setChecked(true);
    controllo<QPushButton>(f.get(), u"JvXPButton3"_s)->click();
    pagina = controllo<QLabel>(f.get(), u"Image1"_s)->pixmap().toImage();
    EXPECT_GT(colore(pagina, centro).blue(), 200);
    EXPECT_LT(colore(pagina, centro).red(), 60);
}

TEST_F(FormCatMulti, PrintsEveryCardToPdfWithTheExpectedPages)
{
    const struct Caso {
        int schede, colonne;
        QPageLayout::Orientation orientamento;
        int pagine;
    } casi[] = {
        {13, 2, QPageLayout::Portrait, 3},  // three rows of two a page
        {6, 2, QPageLayout::Portrait, 1},
        {1, 5, QPageLayout::Portrait, 1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.schede);
        archive::LiberaElementi(*m_arc);
        aggiungiArticoli(c.schede);
        scriviFoto(m_arc->PE, {400, 300}, Qt::green);
        auto f = apri();
        controllo<QSpinBox>(f.get(), u"SpinEditColSt"_s)->setValue(c.colonne);
        EXPECT_EQ(stampaPdf(f.get(), c.orientamento), c.pagine);
        EXPECT_EQ(f->schedeStampate(), c.schede);
        // After printing, the counter reads "Stampa effettuata".
        EXPECT_EQ(controllo<QLabel>(f.get(), u"Label1"_s)->text(), u"Stampa effettuata"_s);
    }
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
}

TEST_F(FormCatMulti, Issue34_OneColumnOnALandscapePagePrintsOneCardAPageWithoutAnEmptyOne)
{
    aggiungiArticoli(4);
    auto f = apri();
    controllo<QSpinBox>(f.get(), u"SpinEditColSt"_s)->setValue(1);
    // One column on a landscape page prints one card a page: 4 cards, 4 pages, with no blank page
    // after them.
    EXPECT_EQ(stampaPdf(f.get(), QPageLayout::Landscape), 4);
    EXPECT_EQ(f->schedeStampate(), 4);
}

TEST_F(FormCatMulti, ACancelledPrintDialogPrintsNothingAndAFailedPrintIsReported)
{
    aggiungiArticoli(2);
    auto f = apri();
    auto* contatore = controllo<QLabel>(f.get(), u"Label1"_s);
    // A hook that returns false acts as a cancelled dialog: the counter keeps "2/2" and no card is
    // printed.
    f->dialogoStampa = [](QPrinter&) { return false; };
    controllo<QPushButton>(f.get(), u"BitBtn2"_s)->click();
    EXPECT_EQ(contatore->text(), u"2/2"_s);
    EXPECT_EQ(f->schedeStampate(), 0);

    f->dialogoStampa = [&](QPrinter& stampante) {
        stampante.setOutputFormat(QPrinter::PdfFormat);
        // Output into a folder that does not exist makes the print fail with a "Durante la stampa"
        // message.
        stampante.setOutputFileName(m_dir.path() + u"/manca/catalogo.pdf"_s);
        return true;
    };
    controllo<QPushButton>(f.get(), u"BitBtn2"_s)->click();
    ASSERT_FALSE(m_rec.texts().isEmpty());
    EXPECT_TRUE(m_rec.texts().last().contains(u"Durante la stampa"_s))
        << m_rec.texts().last().toStdString();
}

TEST_F(FormCatMulti, Issue89_NamedConfigurationsAreOnlyLoadedThePageHasNoSaveKey)
{
    aggiungiArticoli(1);
    auto f = apri();
    // The page offers loading only; no button saves a configuration.
    EXPECT_EQ(f->findChild<QPushButton*>(u"Button_Salva"_s), nullptr);
    for (QPushButton* b : f->findChildren<QPushButton*>())
        EXPECT_NE(b->text(), u"Salva Configurazione"_s);
    const QString file = m_dir.path() + u"/Vetrina.~19"_s;
    ParametriCatalogo salvati;
    salvati.ColonneVista = 6;
    writeBytes(file, BytesParametriCatalogo(salvati));
    f->sceltaConfigurazione = [&] { return file; };
    controllo<QSpinBox>(f.get(), u"SpinEditColVis"_s)->setValue(2);
    controllo<QPushButton>(f.get(), u"Button_Carica"_s)->click();
    EXPECT_EQ(controllo<QSpinBox>(f.get(), u"SpinEditColVis"_s)->value(), 6);
    f->sceltaConfigurazione = [] { return QString(); };
    controllo<QSpinBox>(f.get(), u"SpinEditColVis"_s)->setValue(2);
    controllo<QPushButton>(f.get(), u"Button_Carica"_s)->click();
    EXPECT_EQ(controllo<QSpinBox>(f.get(), u"SpinEditColVis"_s)->value(), 2);
}

// "Leggi Configurazione" read an empty file as all 0 and blank, and a file it could not open as
// nothing, without a word; the blanks were written to the parameters file at closing. A file
// missing, unreadable or empty is reported and the parameters shown stay; a parameters file
// found empty at opening (in whatever case) leaves the defaults, which closing writes there.
TEST_F(FormCatMulti, Issue107_AConfigurationMissingUnreadableOrEmptyIsReportedAndChangesNothing)
{
    aggiungiArticoli(1);
    ParametriCatalogo salvati;
    salvati.ColonneVista = 6;
    writeBytes(m_dir.path() + u"/Vetrina.~19"_s, BytesParametriCatalogo(salvati));
    writeBytes(m_dir.path() + u"/Vuota.~19"_s, "\r\n  \r\n");
    QDir().mkpath(m_dir.path() + u"/Cartella.~19"_s);
    struct Caso {
        QString file;
        QString messaggio;
        int colonne;
    };
    const std::vector<Caso> casi = {
        {u"/Manca.~19"_s, u"Errore: File [%1] non trovato"_s, 2},
        {u"/Cartella.~19"_s, u"Errore: File [%1] non leggibile"_s, 2},
        {u"/Vuota.~19"_s, u"Errore: Il file %1 è vuoto"_s, 2},
        {u"/VETRINA.~19"_s, QString(), 6},
    };
    // One window is used for every case. Each case resets the columns to 2 so a load that did
    // nothing is visible.
    auto f = apri();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.file.toStdString());
        m_rec.clear();
        // The message state is reset too, so every case reports from a clean state.
        base::statoMessaggi() = {};
        const QString file = m_dir.path() + c.file;
        f->sceltaConfigurazione = [&] { return file; };
        controllo<QSpinBox>(f.get(), u"SpinEditColVis"_s)->setValue(2);
        controllo<QPushButton>(f.get(), u"Button_Carica"_s)->click();
        EXPECT_EQ(controllo<QSpinBox>(f.get(), u"SpinEditColVis"_s)->value(), c.colonne);
        EXPECT_EQ(m_rec.texts(),
                  c.messaggio.isEmpty() ? QStringList() : QStringList{c.messaggio.arg(file)});
    }
    // The window is closed before the opening case below, which goes through ApriCatalogo.
    f.reset();

    // The parameters file as a Windows folder may name it.
    const QString nome = archive::ui::NomeFileParametriCatalogo(*m_arc);
    // Same folder, file name in lower case. The empty file there is found at opening.
    const QString parametri = QFileInfo(nome).path() + u'/' + QFileInfo(nome).fileName().toLower();
    writeBytes(parametri, QByteArray());
    quandoAperta([](TFormCatMulti* w) {
        EXPECT_EQ(controllo<QSpinBox>(w, u"SpinEditColVis"_s)->value(),
                  ParametriCatalogo{}.ColonneVista);
        controllo<QPushButton>(w, u"BitBtn1"_s)->click();
    });
    EXPECT_FALSE(archive::ui::ApriCatalogo(m_arc, false));
    // Closing writes the defaults back into that lower-case file.
    EXPECT_EQ(readBytes(parametri), BytesParametriCatalogo(ParametriCatalogo{}));
    EXPECT_FALSE(QFileInfo::exists(nome)) << "no second file in the name's own case";
}

// "Leggi Configurazione" on an empty file put the defaults of every line over the page: no
// columns, no fields ticked. The page stays and the file is said to be empty.
TEST_F(FormCatMulti, Issue107_AnEmptyConfigurationLeavesThePageAsItIs)
{
    aggiungiArticoli(1);
    auto f = apri();
    const QString file = m_dir.path() + u"/Vuota.~19"_s;
    writeBytes(file, "\r\n");
    f->sceltaConfigurazione = [&] { return file; };
    // The page is set to 3 columns, and its parameters are kept as they stand to compare after the
    // load.
    controllo<QSpinBox>(f.get(), u"SpinEditColVis"_s)->setValue(3);
    const ParametriCatalogo prima = f->parametri();
    m_rec.clear();
    controllo<QPushButton>(f.get(), u"Button_Carica"_s)->click();
    // Comparing the written forms checks every field at once.
    EXPECT_EQ(BytesParametriCatalogo(f->parametri()), BytesParametriCatalogo(prima));
    EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Il file "_s + file + u" è vuoto"_s});
}

}  // namespace

TEST_F(FormCatMulti, Issue109_AFailedDrawingIsNotRetriedWhenItsErrorBoxGivesTheWindowBack)
{
    aggiungiArticoli(13);
    auto f = apri();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    int tentativi = 0;
    bool manca = true;
    // creaPagina stands in for building the page image. A null image makes drawing fail.
    f->creaPagina = [&](QSize dimensione) {
        ++tentativi;
        return manca ? QImage() : QImage(dimensione, QImage::Format_RGB32);
    };
    // Another window takes the focus a moment (as the error box does) and gives it back.
    const auto andataERitorno = [&] {
        // A second window takes the focus and closes, and the catalogue is then made active again.
        QWidget altra;
        altra.show();
        altra.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&altra));
        altra.close();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    };
    m_rec.clear();
    // Moving to the next page tries one drawing and reports one error.
    controllo<QPushButton>(f.get(), u"SpeedButton2"_s)->click();
    EXPECT_EQ(tentativi, 1);
    EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Durante la visualizzazione"_s});
    andataERitorno();
    // Getting the focus back does not retry a drawing that failed.
    EXPECT_EQ(tentativi, 1);
    EXPECT_EQ(m_rec.texts().size(), 1);

    // The user's own command draws again; once drawn, coming back redraws as before.
    manca = false;
    // Applying redraws on the user's command. Page two then shows 1 card (13 - 12), and later
    // reactivations redraw as usual.
    controllo<QPushButton>(f.get(), u"JvXPButton3"_s)->click();
    EXPECT_EQ(tentativi, 2);
    EXPECT_EQ(f->schedeCliccabili(), 1);
    andataERitorno();
    EXPECT_EQ(tentativi, 3);
    EXPECT_EQ(m_rec.texts().size(), 1);
}

TEST_F(FormCatMulti, Issue109_AParametersFileThatDoesNotReadIsSaidAndNotWrittenOverAtClosing)
{
    aggiungiArticoli(3);
    // A folder in the file's place, named in other capitals: there, and unreadable even for
    // root.
    const QFileInfo nome(archive::ui::NomeFileParametriCatalogo(*m_arc));
    // A folder stands at the parameters file's place, named in lower case.
    const QString cartella = nome.path() + u'/' + nome.fileName().toLower();
    ASSERT_TRUE(QDir().mkpath(cartella));
    quandoAperta([](TFormCatMulti* f) {
        // The defaults are shown: three cards on one row of four columns.
        EXPECT_EQ(f->layoutPagina().colonne, 4);
        controllo<QPushButton>(f, u"BitBtn1"_s)->click();
    });
    EXPECT_FALSE(archive::ui::ApriCatalogo(m_arc, false));
    // The unreadable file is reported once and is still a folder after closing, so nothing was
    // written over it.
    EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: File ["_s + cartella + u"] non leggibile"_s});
    EXPECT_TRUE(QFileInfo(cartella).isDir());
}
