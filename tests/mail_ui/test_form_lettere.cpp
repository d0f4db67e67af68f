#include "archive/servizi_archivio.h"
#include "base/ui/testo_rtf.h"
#include "mail/domande_lettere.h"
#include "mail/lettere_fixture.h"
#include "mail/stato_email.h"
#include "mail/ui/form_editor_lettere.h"
#include "mail/ui/form_email.h"
#include "mail/ui/form_write_doc.h"
#include "mail/ui/installa.h"
#include "platform/rtf.h"
#include "report/scelta_file.h"
#include "report_ui/copione_modale.h"
#include "shell/avvio_programma.h"
#include "shell/note.h"
#include "shell/posizione_finestre.h"
#include "support/child_process.h"
#include "support/control.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSize>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testreport::CopioneModale;
using testsupport::control;

namespace {

/// A model with a bold key, saved as RTF.
QByteArray modello(const QStringList& righe, bool grassetto = true)
{
    platform::RtfDocument doc;
    for (const QString& r : righe) {
        platform::RtfParagraph p;
        const qsizetype k = r.indexOf(u"{{"_s);
        platform::RtfRun prima;
        prima.text = k < 0 ? r : r.left(k);
        p.runs.push_back(prima);
        if (k >= 0) {
            platform::RtfRun chiave;
            chiave.text = r.mid(k);
            chiave.bold = grassetto;
            p.runs.push_back(chiave);
        }
        doc.paragraphs.push_back(p);
    }
    return platform::writeRtf(doc);
}

class FormLettere : public letteretest::LettereTest {
protected:
    void SetUp() override
    {
        LettereTest::SetUp();
        base::Cartelle& c = base::cartelle();
        c.CartellaParametri = c.CartellaBase + u"Par/"_s;
        c.CartellaScambio = c.CartellaBase + u"Scambio/"_s;
        QDir().mkpath(c.CartellaParametri);
        QDir().mkpath(c.CartellaScambio);
        mail::statoEmail().AnnoInviiPosta = 2024;
        mail::ui::installa();
        report::serviziFile().dialogoFile = [this](const report::RichiestaFile& r) {
            m_richieste.push_back(r);
            return m_file;
        };
    }
    void TearDown() override
    {
        mail::ui::LiberaEditorLettere();
        LettereTest::TearDown();
    }

    QString scriviModello(const QString& nome, const QStringList& righe)
    {
        writeBytes(archivi(nome), modello(righe));
        return archivi(nome);
    }

    static QStringList paragrafi(const QByteArray& rtf)
    {
        platform::RtfDocument doc;
        EXPECT_TRUE(platform::readRtf(rtf, doc).ok);
        QStringList r;
        for (const auto& p : doc.paragraphs) {
            QString t;
            for (const auto& run : p.runs)
                t += run.text;
            r.append(t);
        }
        return r;
    }

    std::vector<report::RichiestaFile> m_richieste;
    QString m_file;
};

TEST_F(FormLettere, FillForAMailRunsWithoutShowingTheWindow)
{
    prepara(0);
    const QString m = scriviModello(
        u"Sollecito.mlc"_s, {u"Gentile {{203*Ragione_Sociale}},"_s, u"{{401*Data_Odierna}}"_s});
    mail::ui::ApriEditorLettere(m, u"rossi@example.com"_s, true, false, false, false, false, 2);
    const mail::StatoLettere& s = mail::statoLettere();
    EXPECT_TRUE(s.testoCompilatoOk);
    EXPECT_EQ(s.testoCompilato, u"Gentile Rossi Srl,\n03/02/2024"_s);
    EXPECT_FALSE(mail::ui::editorLettere().isVisible());
    EXPECT_EQ(mail::ui::editorLettere().nomeDocumento(), u"SenzaNome"_s);
}

TEST_F(FormLettere, AFilledLetterRoundTripsThroughRtfWithItsFormat)
{
    prepara(1);
    const QString m = scriviModello(u"Offerta.m2c"_s, {u"Spett. {{203*Ragione_Sociale}}"_s});
    m_file = m_dir.filePath(u"lettera.rtf"_s);
    CopioneModale copione({{u"EditorMainForm"_s, [](QWidget* w) {
                                auto* e = static_cast<mail::ui::TEditorMainForm*>(w);
                                EXPECT_EQ(e->windowTitle(), u"SenzaNome - Varidiro Veziz Orur"_s);
                                // A filled model of binder C is no model any more: Salva asks
                                // for a new name instead of writing over it.
                                e->azione(u"Salva1"_s)->trigger();
                                QTest::keyClick(w, Qt::Key_Escape);
                            }}});
    mail::ui::ApriEditorLettere(m, {}, true, false, false, false, false, 0);
    EXPECT_TRUE(copione.finito());
    ASSERT_EQ(m_richieste.size(), 1u);
    EXPECT_TRUE(m_richieste[0].salva);
    EXPECT_EQ(readBytes(m), modello({u"Spett. {{203*Ragione_Sociale}}"_s}));
    const QByteArray salvato = readBytes(m_file);
    EXPECT_EQ(paragrafi(salvato), QStringList{u"Spett. Verdi & C. Sas"_s});
    platform::RtfDocument doc;
    ASSERT_TRUE(platform::readRtf(salvato, doc).ok);
    ASSERT_EQ(doc.paragraphs[0].runs.size(), 2u);
    EXPECT_TRUE(doc.paragraphs[0].runs[1].bold);
    EXPECT_EQ(doc.paragraphs[0].runs[1].text, u"Verdi & C. Sas"_s);
    // Read back into the editor and written again: the same bytes.
    mail::ui::TEditorMainForm& e = mail::ui::editorLettere();
    ASSERT_TRUE(e.caricaFile(m_file));
    ASSERT_TRUE(e.scriviFile(m_file + u"2"_s, false));
    EXPECT_EQ(readBytes(m_file + u"2"_s), salvato);
}

TEST_F(FormLettere, PrintingALetterWithTheProgressiveKeyRaisesTheNumber)
{
    const QString pdf = m_dir.filePath(u"stampa.pdf"_s);
    mail::ui::serviziEditorLettere().dialogoStampa = [pdf](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        return true;
    };
    struct Caso {
        const char16_t* riga;
        bool stampa;
        int atteso;
    };
    for (const Caso& c :
         {Caso{u"N. {{402*Numero_Progressivo}}", true, 11},
          Caso{u"N. {{402*Numero_Progressivo}}", false, 10}, Caso{u"{{201*Codice}}", true, 10}}) {
        SCOPED_TRACE(QString::fromUtf16(c.riga).toStdString());
        prepara(0, u"10/02/2024"_s, 10);
        const QString m = scriviModello(u"Prot.mlc"_s, {QString::fromUtf16(c.riga)});
        const bool stampa = c.stampa;
        CopioneModale copione({{u"EditorMainForm"_s, [stampa](QWidget* w) {
                                    auto* e = static_cast<mail::ui::TEditorMainForm*>(w);
                                    if (stampa)
                                        e->azione(u"Stampa1"_s)->trigger();
                                    e->azione(u"Chiudi1"_s)->trigger();
                                }}});
        mail::ui::ApriEditorLettere(m, {}, true, false, false, false, false, 0);
        EXPECT_TRUE(copione.finito());
        EXPECT_EQ(mail::statoLettere().ProgressivoLettere, c.atteso);
    }
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

TEST_F(FormLettere, QuestionsAreAnsweredBeforeFillingAndCancelKeepsTheKeys)
{
    prepara(0);
    const QString m =
        scriviModello(u"Copie.mlc"_s, {u"Copie: {{305*Numero_di_copie}} per {{203*}}"_s});
    CopioneModale copione({{u"FormWriDomande"_s, [](QWidget* w) {
                                auto* g = control<QTableWidget>(w, "StringGrid1");
                                EXPECT_EQ(g->item(4, 0)->text(), u"Numero di copie"_s);
                                EXPECT_TRUE(g->item(0, 0)->text().isEmpty());
                                g->item(4, 1)->setText(u"3"_s);
                                control<QPushButton>(w, "BitBtn1_OK")->click();
                            }}});
    mail::ui::ApriEditorLettere(m, {}, true, false, false, false, false, 2);
    EXPECT_TRUE(copione.finito());
    EXPECT_EQ(mail::statoLettere().testoCompilato, u"Copie: 3 per Rossi Srl"_s);

    CopioneModale annulla(
        {{u"FormWriDomande"_s, [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }}});
    mail::ui::ApriEditorLettere(m, {}, true, false, false, false, false, 2);
    EXPECT_TRUE(annulla.finito());
    EXPECT_FALSE(mail::statoLettere().testoCompilatoOk);
    EXPECT_EQ(mail::statoLettere().testoCompilato,
              u"Copie: {{305*Numero_di_copie}} per {{203*}}"_s);
}

// Issue 72: with one question the window was 132 pixels high and its grid showed one and
// a half rows; a saved size smaller than the window's own is not taken back.
TEST_F(FormLettere, Issue72_TheQuestionsWindowKeepsItsHeightAndASavedSizeOnlyWhenLarger)
{
    prepara(0);
    const QString m = scriviModello(u"Rif.mlc"_s, {u"Rif. {{301*Riferimento}}"_s});
    const QString pos = shell::NomeFilePosForm(u"FormWriDomande"_s);
    struct Caso {
        int larghezzaSalvata;  // 0: no position file
        int altezzaSalvata;
        int larghezza;
        int altezza;
    };
    for (const Caso& c :
         {Caso{0, 0, 560, 300}, Caso{400, 132, 560, 300}, Caso{640, 420, 640, 420}}) {
        SCOPED_TRACE(c.altezzaSalvata);
        QFile::remove(pos);
        if (c.larghezzaSalvata > 0)
            ASSERT_TRUE(
                shell::scriviFilePosizione(pos, {c.larghezzaSalvata, c.altezzaSalvata, 40, 40}).ok);
        QSize vista;
        int righeViste = 0;
        CopioneModale copione({{u"FormWriDomande"_s, [&](QWidget* w) {
                                    vista = w->size();
                                    auto* g = control<QTableWidget>(w, "StringGrid1");
                                    righeViste = g->viewport()->height() / g->rowHeight(0);
                                    QTest::keyClick(w, Qt::Key_Escape);
                                }}});
        mail::ui::ApriEditorLettere(m, {}, true, false, false, false, false, 2);
        EXPECT_TRUE(copione.finito());
        EXPECT_EQ(vista, QSize(c.larghezza, c.altezza));
        EXPECT_GE(righeViste, 8);
    }
}

TEST_F(FormLettere, EditingAModelInsertsKeysFromTheMenu)
{
    prepara(0);
    const QString m = scriviModello(u"Nuova.mlc"_s, {u"Testo"_s});
    CopioneModale copione({{u"EditorMainForm"_s, [](QWidget* w) {
                                auto* e = static_cast<mail::ui::TEditorMainForm*>(w);
                                EXPECT_EQ(e->azione(u"d303"_s)->text(), u"Ragione Sociale"_s);
                                EXPECT_FALSE(e->azione(u"d320"_s)->isVisible());
                                EXPECT_TRUE(e->azione(u"d303"_s)->isVisible());
                                e->editor()->moveCursor(QTextCursor::End);
                                e->azione(u"d303"_s)->trigger();
                                e->azione(u"InserisciDati1"_s)->trigger();
                                e->azione(u"d304"_s)->trigger();
                                EXPECT_EQ(e->editor()->toPlainText(),
                                          u"Testo{{203*Ragione_Sociale}}Milano"_s);
                                e->azione(u"Salva1"_s)->trigger();
                                e->azione(u"Chiudi1"_s)->trigger();
                            }}});
    m_rec.answers = {1};  // "Confermi scrittura Modello"
    mail::ui::ApriEditorLettere(m, {}, true, false, true, false, false, 0);
    EXPECT_TRUE(copione.finito());
    EXPECT_TRUE(m_rec.texts().join(u'|').contains(u"Confermi scrittura Modello"_s));
    EXPECT_EQ(paragrafi(readBytes(m)), QStringList{u"Testo{{203*Ragione_Sociale}}Milano"_s});
}

TEST_F(FormLettere, ReplaceAllIsOneStepToUndo)
{
    mail::ui::TEditorMainForm& e = mail::ui::editorLettere();
    e.editor()->setPlainText(u"Rossi e Rossi\nRossi"_s);
    EXPECT_EQ(e.SostituisciTesto(u"Rossi"_s, u"Bianchi Rossi"_s), 3);
    EXPECT_EQ(e.editor()->toPlainText(), u"Bianchi Rossi e Bianchi Rossi\nBianchi Rossi"_s);
    e.editor()->undo();
    EXPECT_EQ(e.editor()->toPlainText(), u"Rossi e Rossi\nRossi"_s);
    // Objects and special paste have nothing behind them here and are not offered.
    for (const QString& n : {u"IncollaSpeciale1"_s, u"Oggetto1"_s, u"Immagine1"_s})
        EXPECT_EQ(e.findChild<QAction*>(n), nullptr) << n.toStdString();
}

TEST_F(FormLettere, FullDiskKeepsTheOldLetter)
{
    const QString p = m_dir.filePath(u"lettera.rtf"_s);
    const QByteArray vecchio = modello({u"vecchia"_s});
    writeBytes(p, vecchio);
    mail::ui::TEditorMainForm& e = mail::ui::editorLettere();
    e.editor()->setPlainText(QString(u"una riga lunga di lettera\n"_s).repeated(2000));
    const testsupport::ChildOutcome esito =
        testsupport::runInChild([&](QByteArray&) { return e.scriviFile(p, false) ? 0 : 3; }, 4096);
    ASSERT_TRUE(esito.exited);
    EXPECT_EQ(esito.exitCode, 3);
    EXPECT_EQ(readBytes(p), vecchio);
}

TEST_F(FormLettere, ListShowsTheBinderModelsAndWritesOneLetterPerSelectedRecord)
{
    scriviModello(u"offerta estate.M2C"_s, {u"Offerta per {{203*}}"_s});
    scriviModello(u"Auguri.m2c"_s, {u"Auguri"_s});
    scriviModello(u"Altro.mlc"_s, {u"x"_s});
    for (archive::ELEM* e = m_arc->PE; e; e = e->Psucc)
        e->ValidoSel = true;
    m_arc->PElemtr = m_arc->PE;
    base::ultima().numeroRiga[376] = 2;
    int aperti = 0;
    QStringList testi;
    auto editorPasso = [&](bool esci) {
        return CopioneModale::Passo{u"EditorMainForm"_s, [&, esci](QWidget* w) {
                                        auto* e = static_cast<mail::ui::TEditorMainForm*>(w);
                                        ++aperti;
                                        testi.append(e->editor()->toPlainText());
                                        EXPECT_EQ(e->azione(u"Chiudi1"_s)->text(),
                                                  u"S&uccessivo"_s);
                                        e->azione(esci ? u"Esci1"_s : u"Chiudi1"_s)->trigger();
                                    }};
    };
    CopioneModale copione(
        {{u"FormWriteDoc"_s,
          [](QWidget* w) {
              auto* lista = control<QListWidget>(w, "ListBox1");
              EXPECT_EQ(w->findChild<QGroupBox*>(u"GroupBox1"_s)->title(),
                        u" Modelli raccoglitore C "_s);
              ASSERT_EQ(lista->count(), 3);
              EXPECT_EQ(lista->item(0)->text(), u"<< Nuovo Modello >>"_s);
              EXPECT_EQ(lista->item(2)->text(), u"Offerta Estate"_s);
              EXPECT_FALSE(control<QPushButton>(w, "BitBtn_Anteprima")->isEnabled());
              auto* ant = control<QRadioButton>(w, "RadioGroup_Ant_1");
              EXPECT_EQ(ant->text(), u"3 Clienti"_s);
              EXPECT_TRUE(ant->isChecked());
              QTest::keyClicks(control<QLineEdit>(w, "Edit_Cerca"), u"offer"_s);
              EXPECT_EQ(lista->count(), 2);
              lista->setCurrentRow(1);
              // The next window is modal: the click runs once this step is over.
              QTimer::singleShot(0, control<QPushButton>(w, "BitBtn_Anteprima"),
                                 &QPushButton::click);
          }},
         editorPasso(false),
         editorPasso(true),
         {u"FormWriteDoc"_s, [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }}});
    EXPECT_FALSE(
        mail::ui::ApriLettereDocumenti(m_arc.get(), true, false, false, false, false, false));
    EXPECT_TRUE(copione.finito());
    EXPECT_EQ(aperti, 2);  // "Esci" in the second letter stops before the third
    EXPECT_EQ(testi, (QStringList{u"Offerta per Rossi Srl"_s, u"Offerta per Verdi & C. Sas"_s}));
    EXPECT_EQ(m_arc->PElemtr, m_arc->PE);
    EXPECT_EQ(mail::statoModelliLettere().ultimaRicerca, u"offer"_s);
    EXPECT_EQ(mail::RaccoglitoreLettere(), 2);
}

TEST_F(FormLettere, ModelsAreFoundInAnArchiveFolderKeptRelativeToTheData)
{
    scriviModello(u"Auguri.mlc"_s, {u"x"_s});
    base::cartelle().CartellaArchivi = u".Archivi/"_s;
    m_arc->PElemtr = m_arc->PE;
    QStringList voci;
    CopioneModale copione({{u"FormWriteDoc"_s, [&](QWidget* w) {
                                auto* lista = control<QListWidget>(w, "ListBox1");
                                for (int i = 0; i < lista->count(); ++i)
                                    voci.append(lista->item(i)->text());
                                QTest::keyClick(w, Qt::Key_Escape);
                            }}});
    (void)mail::ui::ApriLettereDocumenti(m_arc.get(), true, false, true, false, false, false);
    EXPECT_TRUE(copione.finito());
    EXPECT_EQ(voci, (QStringList{u"<< Nuovo Modello >>"_s, u"Auguri"_s}));
}

TEST_F(FormLettere, DeletingAModelWithoutConfirmation)
{
    const QString m = scriviModello(u"Vecchio.mlc"_s, {u"x"_s});
    m_arc->PElemtr = m_arc->PE;
    CopioneModale copione({{u"FormWriteDoc"_s, [](QWidget* w) {
                                control<QCheckBox>(w, "CheckBox_Conferma")->setChecked(false);
                                control<QListWidget>(w, "ListBox1")->setCurrentRow(1);
                                control<QPushButton>(w, "BitBtn_Cancella")->click();
                                EXPECT_EQ(control<QListWidget>(w, "ListBox1")->count(), 1);
                                control<QPushButton>(w, "BitBtn_Chiudi")->click();
                            }}});
    (void)mail::ui::ApriLettereDocumenti(m_arc.get(), true, false, true, false, false, false);
    EXPECT_TRUE(copione.finito());
    EXPECT_FALSE(QFileInfo::exists(m));
    EXPECT_TRUE(m_rec.texts().isEmpty());
}

TEST_F(FormLettere, RecordEditorEmailThenModelliFillsTheBodyFromTheAddressee)
{
    scriviModello(u"Sollecito.mlc"_s, {u"Gentile {{202*Nome}}, da {{801*Studio_Nome}}"_s});
    shell::statoNote().IntestazioneStudio[0] = u"Ditta Bianchi"_s;
    archive::ELEM* verdi = m_arc->PE->Psucc;
    m_arc->PE->ValidoSel = true;
    QString corpo;
    QString a;
    CopioneModale copione({{u"FormEmail"_s,
                            [](QWidget* w) {
                                auto* modelli = control<QPushButton>(w, "Button_Modelli");
                                EXPECT_TRUE(modelli->isVisible());
                                EXPECT_EQ(
                                    modelli->toolTip(),
                                    u"Modelli di email parametrizzabili con i dati del Cliente"_s);
                                QTimer::singleShot(0, modelli, &QPushButton::click);
                            }},
                           {u"FormWriteDoc"_s,
                            [](QWidget* w) {
                                auto* email = control<QPushButton>(w, "BitBtn_Email");
                                EXPECT_TRUE(email->isVisible());
                                control<QListWidget>(w, "ListBox1")->setCurrentRow(1);
                                email->click();
                            }},
                           {u"FormEmail"_s, [&](QWidget* w) {
                                corpo = control<QTextEdit>(w, "Editor_TestoEmail")->toPlainText();
                                a = control<QLineEdit>(w, "Edit_A")->text();
                                control<QPushButton>(w, "BitBtn2")->click();
                            }}});
    ASSERT_TRUE(archive::serviziArchivio().ApriEmailElemento);
    archive::serviziArchivio().ApriEmailElemento(m_arc.get(), verdi);
    EXPECT_TRUE(copione.finito());
    EXPECT_EQ(corpo, u"Gentile Verdi, da Ditta Bianchi"_s);
    EXPECT_EQ(a, u"verdi@example.com"_s);
    // The archive's selection is as it was.
    EXPECT_TRUE(m_arc->PE->ValidoSel);
    EXPECT_FALSE(verdi->ValidoSel);
}

TEST_F(FormLettere, MainMenuEntryChoosesTheRecipientsFirst)
{
    ASSERT_TRUE(shell::serviziPrincipale().ApriLettereDocumenti);
    archive::statoArchivi().ArchClienti = std::move(m_arc);
    // The search comes first; leaving it without a choice opens no list.
    CopioneModale copione({{u"FormRicer"_s, [](QWidget* w) {
                                EXPECT_TRUE(w->windowTitle().endsWith(u"Clienti da stampare"_s));
                                QTest::keyClick(w, Qt::Key_Escape);
                            }}});
    shell::serviziPrincipale().ApriLettereDocumenti();
    EXPECT_TRUE(copione.finito());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
