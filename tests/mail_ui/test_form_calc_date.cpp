#include "calc_fixture.h"
#include "mail/ui/form_calc.h"
#include "shell/ui/gruppo_radio.h"
#include "support/print_qstring.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <ostream>

using namespace Qt::StringLiterals;
using calctest::controllo;
using calctest::quandoAperto;
using mail::ui::TFormCalcDate;
using shell::ui::GruppoRadio;

namespace {

class FormCalcDate : public calctest::CalcTest {
protected:
    static QLineEdit* casella(QWidget* w, const QString& nome)
    {
        return controllo<QLineEdit>(w, nome);
    }
    static QString cella(QWidget* w, int riga, int colonna)
    {
        return controllo<QTableWidget>(w, u"GrigliaCalendario"_s)->item(riga, colonna)->text();
    }
    static void scegli(QWidget* w, const QString& gruppo, int indice)
    {
        controllo<GruppoRadio>(w, gruppo)->pulsante(indice)->click();
    }
};

TEST_F(FormCalcDate, OpensOnTheWorkingDateWithItsCalendarAndKeptChoices)
{
    TFormCalcDate w(QString(), false, false);
    EXPECT_EQ(w.windowTitle(), u"Calcola date"_s);
    EXPECT_EQ(casella(&w, u"EditPrimaData"_s)->text(), u"14/03/2024"_s);
    EXPECT_EQ(controllo<QLabel>(&w, u"PanelData"_s)->text(), u"14/03/2024"_s);
    EXPECT_EQ(controllo<QLabel>(&w, u"LabelSettimana"_s)->text(), u"11"_s);
    EXPECT_EQ(controllo<QLabel>(&w, u"LabelGiorni"_s)->text(), u"74"_s);
    // March 2024 starts on a Friday.
    EXPECT_EQ(cella(&w, 0, 0), u"Lun"_s);
    EXPECT_EQ(cella(&w, 4, 1), u"1"_s);
    EXPECT_EQ(cella(&w, 6, 5), u"31"_s);
    EXPECT_EQ(controllo<QLabel>(&w, u"PanelMese"_s)->text(), u"Marzo"_s);
    EXPECT_EQ(controllo<QLabel>(&w, u"PanelAnno"_s)->text(), u"2024"_s);
    // Default unit "Mesi" and quick count "6".
    EXPECT_EQ(controllo<GruppoRadio>(&w, u"RadioGroupUnita"_s)->indice(), 2);
    EXPECT_EQ(casella(&w, u"EditSecondaData"_s)->text(), u"6"_s);
    EXPECT_EQ(controllo<GruppoRadio>(&w, u"RadioGroupNumero"_s)->title(), u" Somma Mesi "_s);
    EXPECT_EQ(controllo(&w, u"ButtonCalcola"_s)->text(), u"Calcola data finale"_s);
    EXPECT_TRUE(controllo(&w, u"ButtonCalcolaRiporta"_s)->isHidden());
}

TEST_F(FormCalcDate, SumsAndDistancesFromTheKeys)
{
    TFormCalcDate w(u"31/01/2023"_s, false, false);
    auto* prima = casella(&w, u"EditPrimaData"_s);
    auto* seconda = casella(&w, u"EditSecondaData"_s);
    auto* risultato = casella(&w, u"EditRisultato"_s);
    struct Caso {
        int unita;
        QString prima;
        QString numero;
        QString atteso;
    };
    const std::vector<Caso> somme = {
        {2, u"31/01/2023"_s, u"1"_s, u"03/03/2023"_s},
        {3, u"29/02/2024"_s, u"1"_s, u"28/02/2025"_s},
        {0, u"01/03/2024"_s, u"-1"_s, u"29/02/2024"_s},
        {1, u"01/01/2020"_s, u"2"_s, u"15/01/2020"_s},
    };
    for (const Caso& c : somme) {
        SCOPED_TRACE(c.atteso.toStdString());
        scegli(&w, u"RadioGroupUnita"_s, c.unita);
        prima->setText(c.prima);
        seconda->setText(c.numero);
        controllo(&w, u"ButtonCalcola"_s)->click();
        EXPECT_EQ(risultato->text(), c.atteso);
    }

    scegli(&w, u"RadioGroupCalcolo"_s, 1);
    EXPECT_EQ(seconda->text(), u"14/03/2024"_s);
    EXPECT_EQ(controllo(&w, u"ButtonCalcola"_s)->text(), u"Calcola N° Settimane"_s);
    EXPECT_TRUE(controllo<GruppoRadio>(&w, u"RadioGroupNumero"_s)->isHidden());
    const std::vector<Caso> distanze = {
        {0, u"01/01/2020"_s, u"01/01/2022"_s, u"731"_s},
        {0, u"01/01/2022"_s, u"01/01/2020"_s, u"-731"_s},
        {3, u"10/03/2023"_s, u"10/03/2026"_s, u"3,00"_s},
        {2, u"01/01/2023"_s, u"16/02/2023"_s, u"1,48"_s},
    };
    for (const Caso& c : distanze) {
        SCOPED_TRACE(c.atteso.toStdString());
        scegli(&w, u"RadioGroupUnita"_s, c.unita);
        prima->setText(c.prima);
        seconda->setText(c.numero);
        controllo(&w, u"ButtonCalcola"_s)->click();
        EXPECT_EQ(risultato->text(), c.atteso);
    }
    EXPECT_TRUE(m_presenter.texts().isEmpty()) << m_presenter.texts().join(u'|').toStdString();
}

TEST_F(FormCalcDate, DistanceFromAnEmptyFirstDateStartsAtTheWorkingDate)
{
    TFormCalcDate w(QString(), false, false);
    scegli(&w, u"RadioGroupCalcolo"_s, 1);
    scegli(&w, u"RadioGroupUnita"_s, 0);
    auto* prima = casella(&w, u"EditPrimaData"_s);
    prima->clear();
    casella(&w, u"EditSecondaData"_s)->setText(u"24/03/2024"_s);
    controllo(&w, u"ButtonCalcola"_s)->click();
    EXPECT_EQ(casella(&w, u"EditRisultato"_s)->text(), u"10"_s);
    EXPECT_EQ(prima->text(), u"14/03/2024"_s);
    EXPECT_TRUE(m_presenter.texts().isEmpty()) << m_presenter.texts().join(u'|').toStdString();
}

TEST_F(FormCalcDate, BadInputIsReportedAndOctober1582HasNoCalendar)
{
    TFormCalcDate w(u"15/09/1582"_s, false, false);
    EXPECT_EQ(cella(&w, 5, 1), u"1"_s);  // 1 September 1582, a Saturday (Julian)
    casella(&w, u"EditSecondaData"_s)->setText(u"xyz"_s);
    controllo(&w, u"ButtonCalcola"_s)->click();
    EXPECT_TRUE(casella(&w, u"EditRisultato"_s)->text().isEmpty());
    EXPECT_TRUE(m_presenter.texts().join(u'|').contains(u"N° di giorni/mesi errato"_s));

    m_presenter.entries.clear();
    controllo<QSpinBox>(&w, u"SpinMese"_s)->setValue(10);
    EXPECT_TRUE(m_presenter.texts().join(u'|').contains(u"Periodo indefinito"_s));
    EXPECT_EQ(cella(&w, 5, 1), u"1"_s);  // still September
    EXPECT_EQ(controllo<QLabel>(&w, u"PanelMese"_s)->text(), u"Settembre"_s);
}

TEST_F(FormCalcDate, SpinnersAndClicksMoveTheCalendar)
{
    TFormCalcDate w(u"15/12/2023"_s, false, false);
    controllo<QSpinBox>(&w, u"SpinMese"_s)->setValue(13);
    EXPECT_EQ(controllo<QSpinBox>(&w, u"SpinMese"_s)->value(), 1);
    EXPECT_EQ(controllo<QSpinBox>(&w, u"SpinAnno"_s)->value(), 2024);
    EXPECT_EQ(cella(&w, 0, 1), u"1"_s);  // 1 January 2024, a Monday
    auto* griglia = controllo<QTableWidget>(&w, u"GrigliaCalendario"_s);
    emit griglia->cellClicked(2, 5);  // Wednesday 31
    EXPECT_EQ(casella(&w, u"EditPrimaData"_s)->text(), u"31/01/2024"_s);
    EXPECT_EQ(controllo<QLabel>(&w, u"LabelSettimana"_s)->text(), u"5"_s);
    EXPECT_EQ(controllo<QLabel>(&w, u"LabelGiorni"_s)->text(), u"31"_s);
}

TEST_F(FormCalcDate, Issue87_ADayReachedWithTheArrowKeysIsPickedAsAClickedOne)
{
    TFormCalcDate w(u"15/01/2024"_s, false, false);
    w.show();
    QApplication::setActiveWindow(&w);
    auto* griglia = controllo<QTableWidget>(&w, u"GrigliaCalendario"_s);
    griglia->setFocus();
    griglia->setCurrentCell(2, 5);         // Wednesday 31
    QTest::keyClick(griglia, Qt::Key_Up);  // the day before, a Tuesday
    EXPECT_EQ(casella(&w, u"EditPrimaData"_s)->text(), u"30/01/2024"_s);
}
TEST_F(FormCalcDate, ReturnModeHandsTheResultBackAndChoicesAreKept)
{
    QString risultato;
    quandoAperto<TFormCalcDate>([](TFormCalcDate* w) {
        scegli(w, u"RadioGroupUnita"_s, 0);
        controllo<GruppoRadio>(w, u"RadioGroupNumero"_s)->pulsante(9)->click();  // "10"
        EXPECT_EQ(casella(w, u"EditSecondaData"_s)->text(), u"10"_s);
        controllo(w, u"ButtonCalcolaRiporta"_s)->click();
    });
    mail::ui::ApriCalcolaDate(u"01/01/2024"_s, true, false, risultato);
    EXPECT_EQ(risultato, u"11/01/2024"_s);
    EXPECT_EQ(base::ultima().CalcolaDateUnita, 0);
    EXPECT_EQ(base::ultima().CalcolaDateNumero, 9);

    quandoAperto<TFormCalcDate>([](TFormCalcDate* w) {
        EXPECT_EQ(controllo(w, u"ButtonCalcolaRiporta"_s)->text(), u"Riporta data"_s);
        EXPECT_FALSE(casella(w, u"EditPrimaData"_s)->isVisibleTo(w));
        emit controllo<QTableWidget>(w, u"GrigliaCalendario"_s)->cellClicked(1, 2);  // Tue 6
        controllo(w, u"ButtonCalcolaRiporta"_s)->click();
    });
    mail::ui::ApriCalcolaDate(u"05/02/2024"_s, false, true, risultato);
    EXPECT_EQ(risultato, u"06/02/2024"_s);

    quandoAperto<TFormCalcDate>([](TFormCalcDate* w) { controllo(w, u"ButtonChiudi"_s)->click(); });
    mail::ui::ApriCalcolaDate(u"05/02/2024"_s, true, false, risultato);
    EXPECT_EQ(risultato, u"05/02/2024"_s);
}

TEST_F(FormCalcDate, CalculatorOpensItWithoutADate)
{
    quandoAperto<mail::ui::TFormCalc>([](mail::ui::TFormCalc* c) {
        quandoAperto<TFormCalcDate>([c](TFormCalcDate* w) {
            EXPECT_EQ(casella(w, u"EditPrimaData"_s)->text(), u"14/03/2024"_s);
            EXPECT_TRUE(controllo(w, u"ButtonCalcolaRiporta"_s)->isHidden());
            controllo(w, u"ButtonChiudi"_s)->click();
            QTimer::singleShot(0, c, [c] { controllo(c, u"ButtonChiudi"_s)->click(); });
        });
        controllo(c, u"ButtonDate"_s)->click();
    });
    EXPECT_EQ(mail::ui::ApriCalcolatrice(u"4"_s, true), u"4"_s);
}

TEST_F(FormCalcDate, EnterInTheDateBoxesPressesNoButton)
{
    TFormCalcDate w(u"31/01/2023"_s, false, false);
    w.show();
    for (const QPushButton* b : w.findChildren<QPushButton*>()) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_FALSE(b->isDefault());
    }
    QApplication::clipboard()->setText(u"prima"_s);
    QTest::keyClick(casella(&w, u"EditPrimaData"_s), Qt::Key_Return);
    EXPECT_EQ(QApplication::clipboard()->text(), u"prima"_s);
}

// Leaving the count of "Data" reformats it with four decimals at most and blank for zero.
TEST_F(FormCalcDate, Issue90_LeavingTheCountShowsNothingForZero)
{
    TFormCalcDate w(u"31/01/2023"_s, false, false);
    w.show();
    auto* seconda = casella(&w, u"EditSecondaData"_s);
    struct Caso {
        QString scritto;
        QString mostrato;
    };
    for (const Caso& c : {Caso{u"0"_s, QString()}, Caso{u"1,50000"_s, u"1,5"_s},
                          Caso{u"2,123456"_s, u"2,1235"_s}, Caso{u"12"_s, u"12"_s}}) {
        SCOPED_TRACE(c.scritto.toStdString());
        seconda->setText(c.scritto);
        QTest::keyClick(seconda, Qt::Key_Return);
        EXPECT_EQ(seconda->text(), c.mostrato);
    }
}

// Enter in an empty "dalla Data" showed "Data errata"; the box reads as a typed date does, an
// empty one as the working date. A day the month lacks is an error; leaving the box then
// empties it, which is the working date again.
TEST_F(FormCalcDate, Issue100_EnterInTheFirstDateReadsItAsATypedDate)
{
    struct Caso {
        QString scritto;
        QString lasciato;
        int errori;
    };
    const std::vector<Caso> casi = {
        {QString(), u"14/03/2024"_s, 0},
        {u"5"_s, u"05/03/2024"_s, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.scritto.toStdString());
        m_presenter.entries.clear();
        TFormCalcDate w(u"15/01/2023"_s, false, false);
        w.show();
        auto* prima = casella(&w, u"EditPrimaData"_s);
        prima->setFocus();
        prima->setText(c.scritto);
        QTest::keyClick(prima, Qt::Key_Return);
        EXPECT_EQ(prima->text(), c.lasciato);
        EXPECT_EQ(controllo<QSpinBox>(&w, u"SpinMese"_s)->value(), 3);
        EXPECT_EQ(controllo<QSpinBox>(&w, u"SpinAnno"_s)->value(), 2024);
        EXPECT_EQ(cella(&w, 4, 1), u"1"_s);  // March 2024 starts on a Friday
        const QStringList testi = m_presenter.texts();
        EXPECT_EQ(testi.filter(u"Data errata"_s).size(), c.errori)
            << testi.join(u'|').toStdString();
        EXPECT_EQ(testi.size(), c.errori) << testi.join(u'|').toStdString();
    }
}

// 31 February typed in "dalla Data" emptied the box without a word when it was left with Tab
// (and with Enter gave "Data errata", then the empty box read as the working date). A text that
// is no date is reported once, as the interest calculator does, and the box, the calendar and
// "alla Data" keep the date they had.
TEST_F(FormCalcDate, Issue108_ADateThatIsNoDateIsReportedAndTheBoxKeepsItsDate)
{
    struct Caso {
        QString scritto;
        Qt::Key tasto;
        bool seconda;
    };
    const std::vector<Caso> casi = {
        {u"31/02/2023"_s, Qt::Key_Tab, false}, {u"31/02/2023"_s, Qt::Key_Return, false},
        {u"1x/05/2026"_s, Qt::Key_Tab, false}, {u"abc"_s, Qt::Key_Return, false},
        {u"31/02/2023"_s, Qt::Key_Tab, true},  {u"03/2026"_s, Qt::Key_Tab, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.scritto.toStdString() + (c.seconda ? " alla Data" : " dalla Data"));
        m_presenter.entries.clear();
        base::statoMessaggi() = {};
        TFormCalcDate w(u"15/01/2023"_s, false, false);
        w.show();
        QApplication::setActiveWindow(&w);
        if (c.seconda)
            scegli(&w, u"RadioGroupCalcolo"_s, 1);
        auto* campo = casella(&w, c.seconda ? u"EditSecondaData"_s : u"EditPrimaData"_s);
        const QString prima = campo->text();
        campo->setFocus();
        campo->selectAll();
        QTest::keyClicks(campo, c.scritto);
        QTest::keyClick(campo, c.tasto);
        EXPECT_EQ(m_presenter.texts(),
                  QStringList{u"Errore: Data \""_s + c.scritto + u"\" errata"_s});
        EXPECT_EQ(campo->text(), prima);
        EXPECT_EQ(controllo<QSpinBox>(&w, u"SpinMese"_s)->value(), 1);
        EXPECT_EQ(controllo<QSpinBox>(&w, u"SpinAnno"_s)->value(), 2023);
        EXPECT_EQ(controllo<QLabel>(&w, u"PanelData"_s)->text(), u"15/01/2023"_s);
    }
    // A date is still read as typed.
    m_presenter.entries.clear();
    TFormCalcDate w(u"15/01/2023"_s, false, false);
    w.show();
    QApplication::setActiveWindow(&w);
    auto* prima = casella(&w, u"EditPrimaData"_s);
    prima->setFocus();
    prima->selectAll();
    QTest::keyClicks(prima, u"5/2/23"_s);
    QTest::keyClick(prima, Qt::Key_Tab);
    EXPECT_EQ(prima->text(), u"05/02/2023"_s);
    EXPECT_EQ(controllo<QSpinBox>(&w, u"SpinMese"_s)->value(), 2);
    EXPECT_TRUE(m_presenter.texts().isEmpty()) << m_presenter.texts().join(u'|').toStdString();
}

// The calendar was drawn with Qt's own selection and a grey weekday column: its cells are drawn
// as every grid's are, the focused day in the focused cell's colour with its row's text colour,
// the weekday names in the headings' colour, bold when the settings ask.
// Leaving a date box without typing in it decides, as any leave does, which box a click on a
// day fills.
TEST_F(FormCalcDate, Issue108_LeavingADateBoxUntouchedDecidesWhichBoxADayFills)
{
    TFormCalcDate w(u"15/01/2023"_s, false, false);
    w.show();
    QApplication::setActiveWindow(&w);
    scegli(&w, u"RadioGroupCalcolo"_s, 1);
    scegli(&w, u"RadioGroupUnita"_s, 0);
    auto* prima = casella(&w, u"EditPrimaData"_s);
    auto* seconda = casella(&w, u"EditSecondaData"_s);
    auto* griglia = controllo<QTableWidget>(&w, u"GrigliaCalendario"_s);
    prima->setText(u"15/01/2023"_s);
    seconda->setText(u"20/01/2023"_s);
    // Each box entered and left once: what the program wrote in them is read.
    seconda->setFocus();
    prima->setFocus();
    griglia->setFocus();
    // The last box left was the first one.
    mail::ui::statoCalcolaDate().ClicSecondaDataOk = false;
    seconda->setFocus();
    griglia->setFocus();
    emit griglia->cellClicked(1, 5);  // Tuesday 24
    EXPECT_EQ(seconda->text(), u"24/01/2023"_s);
    EXPECT_EQ(prima->text(), u"15/01/2023"_s);
    mail::ui::statoCalcolaDate().ClicSecondaDataOk = true;
    prima->setFocus();
    griglia->setFocus();
    emit griglia->cellClicked(2, 5);  // Wednesday 25
    EXPECT_EQ(prima->text(), u"25/01/2023"_s);
    EXPECT_EQ(seconda->text(), u"24/01/2023"_s);
}

TEST_F(FormCalcDate, Issue100_TheCalendarIsDrawnAsTheProgramsGrids)
{
    base::Impostazioni& imp = base::impostazioni();
    imp.EvidenziaRigaOk = false;
    imp.ColoreIntestTabelle = 0xC0FFC0;  // light green in 0x00BBGGRR
    TFormCalcDate w(u"14/03/2024"_s, false, false);
    w.show();
    QApplication::setActiveWindow(&w);
    auto* griglia = controllo<QTableWidget>(&w, u"GrigliaCalendario"_s);
    griglia->setFocus();
    griglia->setCurrentCell(6, 5);  // Sunday 31
    ASSERT_EQ(cella(&w, 6, 5), u"31"_s);
    const auto disegno = [griglia] {
        QApplication::processEvents();
        return griglia->viewport()->grab().toImage();
    };
    const auto rettangolo = [griglia](int r, int c) {
        return griglia->visualRect(griglia->model()->index(r, c));
    };
    const auto sfondo = [&](const QImage& i, int r, int c) {
        const QRect q = rettangolo(r, c);
        return i.pixelColor(q.left() + 2, q.top() + 2);
    };
    // Pixels of the text: far from the background.
    const auto inchiostro = [&](const QImage& i, int r, int c, auto colore) {
        const QRect q = rettangolo(r, c);
        int n = 0;
        for (int y = q.top() + 1; y < q.bottom(); ++y)
            for (int x = q.left() + 1; x < q.right(); ++x)
                n += colore(i.pixelColor(x, y)) ? 1 : 0;
        return n;
    };
    const auto rosso = [](const QColor& p) {
        return p.red() > 200 && p.green() < 90 && p.blue() < 90;
    };
    const auto scuro = [](const QColor& p) { return p.lightness() < 100; };

    imp.IntestNerettoOk = false;
    const QImage normale = disegno();
    EXPECT_EQ(sfondo(normale, 6, 5), QColor(0xA6, 0xCA, 0xF0));
    EXPECT_GT(inchiostro(normale, 6, 5, rosso), 0);
    EXPECT_EQ(sfondo(normale, 6, 4), QColor(0xFF, 0xC4, 0xC4));
    EXPECT_EQ(sfondo(normale, 5, 4), QColor(0xFF, 0xF1, 0xEA));
    EXPECT_EQ(sfondo(normale, 0, 3), QColor(Qt::white));
    for (int r = 0; r < 7; ++r)
        EXPECT_EQ(sfondo(normale, r, 0), QColor(0xC0, 0xFF, 0xC0)) << r;

    imp.IntestNerettoOk = true;
    griglia->viewport()->update();
    const QImage neretto = disegno();
    EXPECT_GT(inchiostro(neretto, 0, 0, scuro), inchiostro(normale, 0, 0, scuro));
    EXPECT_EQ(inchiostro(neretto, 0, 3, scuro), inchiostro(normale, 0, 3, scuro));
}

// The weekday names are fixed cells and typing picks no day: a click on a name, Left from the
// first week and Home leave the cursor on its day, and a digit typed changes nothing.
TEST_F(FormCalcDate, Issue100_TheCursorStaysOffTheWeekdayNamesAndTypingPicksNoDay)
{
    TFormCalcDate w(u"15/01/2024"_s, false, false);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto* griglia = controllo<QTableWidget>(&w, u"GrigliaCalendario"_s);
    griglia->setFocus();
    griglia->setCurrentCell(2, 1);  // Wednesday 3
    QApplication::processEvents();
    const QString prima = casella(&w, u"EditPrimaData"_s)->text();

    QTest::mouseClick(griglia->viewport(), Qt::LeftButton, {},
                      griglia->visualRect(griglia->model()->index(4, 0)).center());
    EXPECT_EQ(griglia->currentColumn(), 1);
    for (const Qt::Key tasto : {Qt::Key_Left, Qt::Key_Home}) {
        QTest::keyClick(griglia, tasto);
        EXPECT_EQ(griglia->currentColumn(), 1) << int(tasto);
    }
    EXPECT_EQ(griglia->currentRow(), 2);
    QTest::keyClicks(griglia, u"2"_s);
    EXPECT_EQ(griglia->currentRow(), 2);
    EXPECT_EQ(griglia->currentColumn(), 1);
    EXPECT_EQ(casella(&w, u"EditPrimaData"_s)->text(), prima);

    // Tab and Shift+Tab leave the calendar, its day and the date as they are.
    for (const Qt::Key tasto : {Qt::Key_Tab, Qt::Key_Backtab}) {
        griglia->setFocus();
        QTest::keyClick(griglia, tasto,
                        tasto == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_NE(QApplication::focusWidget(), griglia) << int(tasto);
        EXPECT_EQ(griglia->currentRow(), 2);
        EXPECT_EQ(griglia->currentColumn(), 1);
        EXPECT_EQ(casella(&w, u"EditPrimaData"_s)->text(), prima);
    }
}

}  // namespace

namespace {

// "03/2025" typed as the calendar's year read as 320 (the keys the box could not read were
// dropped) and the calendar moved to year 320 at each key. A year counts once taken, and one
// that does not read is refused with its message: the year and the calendar stay.
TEST_F(FormCalcDate, Issue107_AYearThatDoesNotReadIsRefusedAndMovesNoCalendar)
{
    for (const QString& digitato : {u"03/2025"_s, u"1x/05"_s, u"abc"_s, u"20255"_s}) {
        SCOPED_TRACE(digitato.toStdString());
        m_presenter.entries.clear();
        base::statoMessaggi() = {};
        TFormCalcDate w(u"15/01/2023"_s, false, false);
        w.show();
        QApplication::setActiveWindow(&w);
        const QString primoGiorno = cella(&w, 0, 1);
        auto* anno = controllo<QSpinBox>(&w, u"SpinAnno"_s);
        anno->setFocus();
        anno->selectAll();
        QTest::keyClicks(anno, digitato);
        EXPECT_EQ(anno->text(), digitato) << "kept as typed until taken";
        QTest::keyClick(anno, Qt::Key_Return);
        EXPECT_EQ(m_presenter.texts(),
                  QStringList{u"Errore: Numero \""_s + digitato + u"\" errato"_s});
        EXPECT_EQ(anno->value(), 2023);
        EXPECT_EQ(anno->text(), u"2023"_s);
        EXPECT_EQ(controllo<QLabel>(&w, u"PanelAnno"_s)->text(), u"2023"_s);
        EXPECT_EQ(cella(&w, 0, 1), primoGiorno);
    }
    // A year that reads still moves the calendar once taken.
    m_presenter.entries.clear();
    TFormCalcDate w(u"15/01/2023"_s, false, false);
    w.show();
    QApplication::setActiveWindow(&w);
    auto* anno = controllo<QSpinBox>(&w, u"SpinAnno"_s);
    anno->setFocus();
    anno->selectAll();
    QTest::keyClicks(anno, u"2024"_s);
    EXPECT_EQ(controllo<QLabel>(&w, u"PanelAnno"_s)->text(), u"2023"_s);
    QTest::keyClick(anno, Qt::Key_Return);
    EXPECT_EQ(anno->value(), 2024);
    EXPECT_EQ(controllo<QLabel>(&w, u"PanelAnno"_s)->text(), u"2024"_s);
    EXPECT_EQ(cella(&w, 0, 1), u"1"_s);  // 1 January 2024, a Monday
    EXPECT_TRUE(m_presenter.texts().isEmpty()) << m_presenter.texts().join(u'|').toStdString();
}

// "1x" typed as the calendar's month read as 1 and moved the calendar. A month that does not
// read is refused once taken: month, year and calendar stay; one that reads still moves it.
TEST_F(FormCalcDate, Issue107_AMonthThatDoesNotReadIsRefusedAndMovesNoCalendar)
{
    struct Caso {
        QString digitato;
        bool letto;
        QString nomeMese;
    };
    const std::vector<Caso> casi{{u"1x"_s, false, u"Marzo"_s},
                                 {u"abc"_s, false, u"Marzo"_s},
                                 {u"14"_s, false, u"Marzo"_s},
                                 {u"5"_s, true, u"Maggio"_s}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.digitato.toStdString());
        m_presenter.entries.clear();
        base::statoMessaggi() = {};
        TFormCalcDate w(u"15/03/2023"_s, false, false);
        w.show();
        QApplication::setActiveWindow(&w);
        const QString primoGiorno = cella(&w, 0, 3);
        auto* mese = controllo<QSpinBox>(&w, u"SpinMese"_s);
        mese->setFocus();
        mese->selectAll();
        QTest::keyClicks(mese, c.digitato);
        EXPECT_EQ(mese->text(), c.digitato) << "kept as typed until taken";
        QTest::keyClick(mese, Qt::Key_Return);
        EXPECT_EQ(controllo<QLabel>(&w, u"PanelMese"_s)->text(), c.nomeMese);
        EXPECT_EQ(controllo<QSpinBox>(&w, u"SpinAnno"_s)->value(), 2023);
        if (c.letto) {
            EXPECT_EQ(mese->value(), 5);
            EXPECT_EQ(cella(&w, 0, 1), u"1"_s);  // 1 May 2023, a Monday
            EXPECT_TRUE(m_presenter.texts().isEmpty())
                << m_presenter.texts().join(u'|').toStdString();
        } else {
            EXPECT_EQ(m_presenter.texts(),
                      QStringList{u"Errore: Numero \""_s + c.digitato + u"\" errato"_s});
            EXPECT_EQ(mese->value(), 3);
            EXPECT_EQ(mese->text(), u"3"_s);
            EXPECT_EQ(cella(&w, 0, 3), primoGiorno);  // 1 March 2023, a Wednesday
        }
    }
}

}  // namespace
