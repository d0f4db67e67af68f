/*
 * Drives the started program through its menu in two steps. First the accounts list's print dialog
 * gets its own title and a saved column order, and is reopened to see both kept. Then the
 * balance's print dialog must open with its own title, both ticks cleared and its six headings. It
 * is printed to a PDF whose text, read with pdftotext, must show that title and those headings in
 * order.
 */
#include "analysis_ui/programma_analisi.h"
#include "base/ultima.h"
#include "report/ui/form_ant_st_grf.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Returns the named child of type T or null; a missing child is recorded as a failure that names
// it.
template <class T>
T* figlio(QWidget& f, const QString& nome)
{
    T* w = f.findChild<T*>(nome);
    EXPECT_TRUE(w) << nome.toStdString();
    return w;
}

// Collects every cell text of row r, with an empty string for cells that have no item, so the list
// has one entry per column.
QStringList riga(QTableWidget* t, int r)
{
    QStringList celle;
    for (int c = 0; c < t->columnCount(); ++c)
        celle << (t->item(r, c) ? t->item(r, c)->text() : QString());
    return celle;
}

// Runs pdftotext with -layout, so each printed line keeps its columns on one text line, writing to
// standard output (the final "-"). It waits up to 60 seconds and returns what the tool wrote.
QString testoPdf(const QString& file)
{
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, file, u"-"_s});
    EXPECT_TRUE(p.waitForFinished(60000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

class StampaTabellareProgramma : public analisitest::ProgrammaAnalisi {};

// "Lista conti" keeps a title of its own and its column order in its parameter file; "Bilancio",
// which has no file, then opened with that title and took the accounts' order for its six
// columns, so its amounts printed as copies of the code column.
TEST_F(StampaTabellareProgramma, Issue97_TheNextReportPrintsItsOwnColumnsAndTitle)
{
    // Without pdftotext the PDF cannot be read, so the test is skipped rather than failed.
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
    movimenti(3, {{14, 1000, u"Incasso"_s, u"E0001"_s}, {20, 40, u"Spese"_s, u"U0001"_s}});
    base::ultima().ModiStampaReport = u"SSSSSSSSSSSSSSS"_s;

    // Accounts: the title saved, the order kept with the description first, both stored.
    QStringList ordineConti;
    QString titoloRiaperto;
    // Each handler for FormAntStGrf is registered just before the BitBtn3 click that opens that
    // dialog, so the first sets the title and order and the second reads them back.
    quandoAperta(u"FormpConti"_s, [&](QWidget& conti) {
        quandoAperta(u"FormAntStGrf"_s, [](QWidget& d) {
            figlio<QLineEdit>(d, u"Edit1"_s)->setText(u"Conti dello studio"_s);
            figlio<QCheckBox>(d, u"CheckBox10"_s)->setChecked(true);
            figlio<QCheckBox>(d, u"CheckBox_OrdCol"_s)->setChecked(true);
            // Moving section 1 to position 0 shows the description first; with the order kept, the
            // reopened grid's row 0 reads 1, 0, 2.
            figlio<QTableWidget>(d, u"StringGridVis"_s)->horizontalHeader()->moveSection(1, 0);
            figlio<QPushButton>(d, u"Button4_Def"_s)->click();
            figlio<QPushButton>(d, u"BitBtn_Chiudi"_s)->click();
        });
        figlio<QPushButton>(conti, u"BitBtn3"_s)->click();
        quandoAperta(u"FormAntStGrf"_s, [&](QWidget& d) {
            titoloRiaperto = figlio<QLineEdit>(d, u"Edit1"_s)->text();
            ordineConti = riga(figlio<QTableWidget>(d, u"StringGridVis"_s), 0);
            figlio<QPushButton>(d, u"BitBtn_Chiudi"_s)->click();
        });
        figlio<QPushButton>(conti, u"BitBtn3"_s)->click();
        chiudi(conti);
    });
    comando(u"Conti1"_s);
    EXPECT_EQ(titoloRiaperto, u"Conti dello studio"_s);
    EXPECT_EQ(ordineConti, (QStringList{u"1"_s, u"0"_s, u"2"_s}));

    // The balance, printed to a PDF file.
    QTemporaryDir cartella;
    const QString pdf = cartella.filePath(u"bilancio.pdf"_s);
    QString titolo;
    QStringList intestazioni;
    bool ordineMantenuto = true;
    bool titoloSalvato = true;
    quandoAperta(u"FormpBilanc"_s, [&](QWidget& bilancio) {
        quandoAperta(u"FormAntStGrf"_s, [&](QWidget& w) {
            auto& d = static_cast<report::ui::TFormAntStGrf&>(w);
            titolo = figlio<QLineEdit>(d, u"Edit1"_s)->text();
            titoloSalvato = figlio<QCheckBox>(d, u"CheckBox10"_s)->isChecked();
            ordineMantenuto = figlio<QCheckBox>(d, u"CheckBox_OrdCol"_s)->isChecked();
            intestazioni = riga(figlio<QTableWidget>(d, u"StringGridVis"_s), 1);
            // The print dialog is replaced: the printer is pointed at the temporary PDF and true
            // is returned.
            d.dialogoStampa = [&](QPrinter& p) {
                p.setOutputFormat(QPrinter::PdfFormat);
                p.setOutputFileName(pdf);
                return true;
            };
            // Any further FormAntStGrf opened while printing is closed at once.
            quandoAperta(u"FormAntStGrf"_s,
                         [](QWidget& di) { figlio<QPushButton>(di, u"BitBtn_Chiudi"_s)->click(); });
            figlio<QPushButton>(d, u"BitBtn2"_s)->click();
        });
        figlio<QPushButton>(bilancio, u"BitBtn2"_s)->click();
        chiudi(bilancio);
    });
    comando(u"Bilancio1"_s);

    EXPECT_TRUE(titolo.contains(u"Bilancio dal "_s)) << titolo.toStdString();
    // The accounts' saved title and column order must not carry over: both ticks come up cleared.
    EXPECT_FALSE(titoloSalvato);
    EXPECT_FALSE(ordineMantenuto);
    const QStringList attese{u"Cod"_s,     u"Descrizione"_s, u"%"_s,
                             u"Entrate"_s, u"Uscite"_s,      u"Saldo"_s};
    EXPECT_EQ(intestazioni, attese);
    const QString testo = testoPdf(pdf);
    ASSERT_FALSE(testo.isEmpty());
    // The title prints spaced out; the headings stand on one line in the balance's order.
    QString compatto = testo;
    compatto.remove(u' ');
    EXPECT_TRUE(compatto.contains(titolo.remove(u' '))) << testo.toStdString();
    EXPECT_FALSE(compatto.contains(u"Contidellostudio"_s));
    const QStringList righe = testo.split(u'\n');
    const auto intestazione = std::find_if(righe.cbegin(), righe.cend(), [](const QString& r) {
        return r.contains(u"Descrizione"_s);
    });
    ASSERT_NE(intestazione, righe.cend()) << testo.toStdString();
    // simplified collapses the layout's runs of spaces, so the heading line splits into exactly
    // the six expected words.
    EXPECT_EQ(intestazione->simplified().split(u' '), attese);
}

}  // namespace
